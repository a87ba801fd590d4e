// What a terminal in line mode does between the keyboard and a program: echoes what is typed,
// lets Backspace take back a character, and hands over whole lines when Enter ends them; a
// pasted text of several lines gives several lines. While the program waits for one key, the
// next key is taken as it is, without echo.

// Linux's terminals hold at most this many bytes typed ahead, a line end besides; what comes
// beyond is dropped.
const inputLimit = 4095;
const encoder = new TextEncoder();
const tabStop = 8;

// The bytes of one character in UTF-8, counted rather than encoded: a paste of megabytes is
// looked at character by character. A lone surrogate is encoded as U+FFFD, 3 bytes.
function utf8Length(character) {
  const code = character.codePointAt(0);
  if (code < 0x80) {
    return 1;
  }
  if (code < 0x800) {
    return 2;
  }
  return code < 0x10000 ? 3 : 4;
}

// The characters the terminal draws two columns wide (its Unicode 6 widths), and those it
// draws on the character before them.
const wideRanges = [
  [0x1100, 0x115f], [0x2329, 0x232a], [0x2e80, 0x303e], [0x3040, 0xa4cf], [0xac00, 0xd7a3],
  [0xf900, 0xfaff], [0xfe10, 0xfe19], [0xfe30, 0xfe6f], [0xff00, 0xff60], [0xffe0, 0xffe6],
  [0x20000, 0x2fffd], [0x30000, 0x3fffd],
];
const zeroWidth = /^[\p{Mn}\p{Me}\p{Cf}]$/u;

// The columns a character takes when echoed at this column of a row of this many.
function columnsAt(character, column, columns) {
  if (character === '\t') {
    return Math.min(column + tabStop - (column % tabStop), columns - 1) - column;
  }
  if (zeroWidth.test(character)) {
    return 0;
  }
  const code = character.codePointAt(0);
  if (!wideRanges.some(([first, last]) => code >= first && code <= last)) {
    return 1;
  }
  // A wide character that does not fit at the end of a row starts the next one.
  return column === columns - 1 ? 3 : 2;
}

// Takes back a character that took this many columns, across the end of a row if need be: the
// terminal moves back over a wrapped row's end (reverse wraparound, set below). A tab drew
// nothing, so only the cursor goes back.
function eraseEcho(character, columns) {
  const back = '\b'.repeat(columns);
  return character === '\t' ? back : back + ' '.repeat(columns) + back;
}

// A character as echoed. The terminal takes an 8-bit control character (U+0080 to U+009F) as a
// command, as it does the escape sequence that the character stands for (U+009B, "\x1b[",
// starts a command that clears the screen): it is shown as that sequence in caret notation
// ("^[[") instead, and the program still reads it as typed.
function echoOf(character) {
  const code = character.codePointAt(0);
  return code >= 0x80 && code <= 0x9f ? `^[${String.fromCharCode(code - 0x40)}` : character;
}

export class LineDiscipline {
  #terminal;
  #line = []; // the line being edited: each character, and the columns it took on the screen
  #column = 0; // the screen's column where the line's next character goes
  #columnKnown = false; // false once the program has written: its output moved the cursor
  #lines = []; // ended lines not yet read, as bytes
  #held = 0; // bytes held: the ended lines and the line being edited
  #reader = null; // the waiting read, if any
  #keyWaiter = null; // the waiting key wait, if any

  constructor(terminal) {
    this.#terminal = terminal;
    terminal.write('\x1b[?45h'); // reverse wraparound: Backspace goes back over a row's end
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
    this.#columnKnown = false;
  }

  // Writes the program's bytes; resolves once the terminal has taken them, so that a program
  // that writes without end waits for the screen instead of filling memory.
  write(bytes) {
    this.#columnKnown = false;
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
          this.#lines.push(encoder.encode(`${this.#line.map(([typed]) => typed).join('')}\n`));
          this.#line = [];
          this.#held += 1;
          this.#column = 0;
          this.#columnKnown = true;
          echo += '\r\n';
        }
      } else if (character === '\x7f' || character === '\b') {
        if (this.#line.length > 0) {
          const [erased, columns] = this.#line.pop();
          this.#held -= utf8Length(erased);
          this.#column -= columns;
          echo += eraseEcho(erased, columns);
        }
      } else if (character >= ' ' || character === '\t') {
        const bytes = utf8Length(character);
        if (this.#held + bytes <= inputLimit) {
          if (!this.#columnKnown) {
            // The program's output has been drawn by now: the line starts where it ended.
            this.#column = this.#terminal.buffer.active.cursorX;
            this.#columnKnown = true;
          }
          const { cols } = this.#terminal;
          const shown = echoOf(character);
          const columns = shown === character ? columnsAt(character, this.#column % cols, cols)
            : shown.length;
          this.#line.push([character, columns]);
          this.#column += columns;
          this.#held += bytes;
          echo += shown;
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
