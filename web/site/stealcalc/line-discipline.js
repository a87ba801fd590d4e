// What a terminal in line mode does between the keyboard and a program: echoes what is typed,
// lets Backspace take back a character, and hands over whole lines when Enter ends them; a
// pasted text of several lines gives several lines. While the program waits for one key, the
// next key is taken as it is, without echo.

// Linux's terminals hold at most this many bytes typed ahead, a line end besides; what comes
// beyond is dropped.
const inputLimit = 4095;
const encoder = new TextEncoder();
const byteLength = (text) => encoder.encode(text).length;

export class LineDiscipline {
  #terminal;
  #line = []; // the line being edited, one character each
  #lines = []; // ended lines not yet read, as bytes
  #held = 0; // bytes held: the ended lines and the line being edited
  #reader = null; // the waiting read, if any
  #keyWaiter = null; // the waiting key wait, if any

  constructor(terminal) {
    this.#terminal = terminal;
    terminal.onData((data) => this.#receive(data));
  }

  // The next input: the bytes of ended lines, at most maxBytes.
  read(maxBytes) {
    return new Promise((resolve) => {
      this.#reader = { resolve, maxBytes };
      this.#deliver();
    });
  }

  // The next key, whatever it is; nothing is echoed.
  readKey() {
    return new Promise((resolve) => {
      this.#keyWaiter = resolve;
    });
  }

  // Drops all that was typed ahead, as a terminal's input flush does.
  dropTypedAhead() {
    this.#line = [];
    this.#lines = [];
    this.#held = 0;
  }

  // Writes the program's bytes; resolves once the terminal has taken them, so that a program
  // that writes without end waits for the screen instead of filling memory.
  write(bytes) {
    return new Promise((resolve) => this.#terminal.write(bytes, resolve));
  }

  #receive(data) {
    if (this.#keyWaiter) {
      const resolve = this.#keyWaiter;
      this.#keyWaiter = null;
      resolve();
      return;
    }
    // Arrows and function keys send escape sequences, which line mode does not edit with.
    if (data.startsWith('\x1b')) {
      return;
    }
    let echo = '';
    let afterCarriageReturn = false;
    for (const character of data) {
      const lineEnd = character === '\r' || (character === '\n' && !afterCarriageReturn);
      afterCarriageReturn = character === '\r';
      if (lineEnd) {
        if (this.#held <= inputLimit) {
          this.#lines.push(encoder.encode(`${this.#line.join('')}\n`));
          this.#line = [];
          this.#held += 1;
          echo += '\r\n';
        }
      } else if (character === '\x7f' || character === '\b') {
        if (this.#line.length > 0) {
          this.#held -= byteLength(this.#line.pop());
          echo += '\b \b';
        }
      } else if (character >= ' ' || character === '\t') {
        const bytes = byteLength(character);
        if (this.#held + bytes <= inputLimit) {
          this.#line.push(character);
          this.#held += bytes;
          echo += character;
        }
      }
    }
    this.#terminal.write(echo);
    this.#deliver();
  }

  #deliver() {
    if (!this.#reader || this.#lines.length === 0) {
      return;
    }
    const { resolve, maxBytes } = this.#reader;
    this.#reader = null;
    const line = this.#lines[0];
    const taken = line.subarray(0, maxBytes);
    if (taken.length === line.length) {
      this.#lines.shift();
    } else {
      this.#lines[0] = line.subarray(maxBytes);
    }
    this.#held -= taken.length;
    resolve(taken);
  }
}
