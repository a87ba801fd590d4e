// Text that comes without a key of its own: an on-screen keyboard's (which reports each key as
// keyCode 229 and sends its text, its Backspace and its Enter as composition and input events,
// at any delay after the key), an emoji or symbol panel's, dictation's. It goes to the terminal
// as if typed: characters, DEL for Backspace, CR for Enter, so that the line discipline stays
// the one place that edits the line. Keys that the terminal takes itself (a physical keyboard)
// and pastes go as before; the text that such a key also puts into the textarea is not taken
// twice.

// The characters of a text, each as one item (a character outside the BMP is one).
const characters = (text) => [...text];

// What turns the line from one composition text into the next: as many DELs as characters
// differ at the end, then the new ones.
function compositionChange(from, to) {
  const old = characters(from);
  const next = characters(to);
  let same = 0;
  while (same < old.length && same < next.length && old[same] === next[same]) {
    same += 1;
  }
  return '\x7f'.repeat(old.length - same) + next.slice(same).join('');
}

const lineBreaks = new Set(['insertLineBreak', 'insertParagraph']);

export function takeTextWithoutKeys(terminal, container) {
  const { textarea } = terminal;
  let keyTook = false; // the terminal took the key that is down: its text is in by now
  let composed = null; // the text of the composition under way, as the line has it

  const send = (data) => {
    if (data) {
      terminal.input(data);
    }
  };
  const compose = (text) => {
    send(compositionChange(composed ?? '', text));
    composed = text;
  };

  // A key the terminal handles itself fires onKey while it is down.
  terminal.onKey(() => { keyTook = true; });
  // The terminal's own handling of keyCode 229 reads the textarea one timer after the key,
  // which loses text that comes later and changes that leave the textarea as it was.
  terminal.attachCustomKeyEventHandler((event) => !(event.type === 'keydown'
    && (event.keyCode === 229 || event.isComposing)));

  // Listened to on the container, in the capture phase, so that the terminal's own composition
  // handling, which also reads the textarea after a timer, never sees them.
  const capture = (type, listener) => container.addEventListener(type, (event) => {
    if (event.target === textarea) {
      event.stopPropagation();
      listener(event);
    }
  }, true);
  container.addEventListener('keydown', (event) => {
    if (event.target === textarea) {
      keyTook = false;
    }
  }, true);
  textarea.addEventListener('keyup', () => { keyTook = false; });

  // A composition may start on text already typed (a keyboard taking back a word to correct
  // it): that text is its start.
  capture('compositionstart', (event) => { composed = event.data ?? ''; });
  capture('compositionupdate', (event) => compose(event.data ?? ''));
  capture('compositionend', (event) => {
    compose(event.data ?? '');
    composed = null;
  });

  textarea.addEventListener('input', (event) => {
    if (keyTook) {
      // The text of a key that the terminal has already taken.
      keyTook = false;
      return;
    }
    const { inputType, data } = event;
    if (composed !== null) {
      // The composition events say the same; an engine may send only these.
      if (inputType === 'insertCompositionText') {
        compose(data ?? '');
      } else if (inputType === 'deleteCompositionText') {
        compose('');
      }
    } else if (inputType === 'insertText') {
      send(data);
    } else if (inputType === 'deleteContentBackward') {
      send('\x7f');
    } else if (lineBreaks.has(inputType)) {
      send('\r');
      // The line is the line discipline's: a keyboard that saw the ended line in the textarea
      // might take it back.
      textarea.value = '';
    }
  });
}
