// The stealcalc page's line discipline on a terminal of its own: what it echoes for control
// characters, and the bytes that the program reads.
//   node --test-reporter=spec line-discipline.test.mjs
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { LineDiscipline } from '../site/stealcalc/line-discipline.js';

// A terminal of 80 columns that keeps what is written to it.
function fakeTerminal() {
  const terminal = {
    cols: 80,
    written: '',
    buffer: { active: { cursorX: 0 } },
    write(data, done) {
      terminal.written += data;
      done?.();
    },
    onData(receive) {
      terminal.type = receive;
    },
  };
  return terminal;
}

const decoder = new TextDecoder();

describe('the line discipline', () => {
  // What comes from the keyboard or a paste, what the screen is sent, and the line read.
  const cases = [
    { name: 'the 8-bit command introducer, as a paste', typed: ['\u009b2J\r'],
      echo: '^[[2J\r\n', line: '\u009b2J\n' },
    { name: 'the first and last 8-bit control characters and next line', typed: ['\u0080\u009f\u0085\r'],
      echo: '^[@^[_^[E\r\n', line: '\u0080\u009f\u0085\n' },
    { name: 'an 8-bit control character taken back', typed: ['7\u009b', '\x7f', '\r'],
      echo: `7^[[${'\b'.repeat(3)}${' '.repeat(3)}${'\b'.repeat(3)}\r\n`, line: '7\n' },
    { name: 'control characters of 7 bits amid a paste, which are not input',
      typed: ['1\x01\x1b[2J\x07 2\r'], echo: '1[2J 2\r\n', line: '1[2J 2\n' },
    { name: 'letters beyond the control characters, kept as they are', typed: ['\u00a0\u00e9\r'],
      echo: '\u00a0\u00e9\r\n', line: '\u00a0\u00e9\n' },
  ];
  for (const { name, typed, echo, line } of cases) {
    it(`echoes ${name} harmlessly, and the program reads it as typed`, async () => {
      const terminal = fakeTerminal();
      const discipline = new LineDiscipline(terminal);
      terminal.written = '';
      typed.forEach((data) => terminal.type(data));
      assert.equal(terminal.written, echo);
      assert.equal(decoder.decode(await discipline.read(4096)), line);
    });
  }
});
