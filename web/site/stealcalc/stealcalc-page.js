// The console calculator in a terminal: the program is the C++ one, compiled to WebAssembly
// with a terminal layer that reads and writes through this page's terminal.
import './adopted-style-sheets.js';
import createStealcalcModule from './stealcalc.js';
import { LineDiscipline } from './line-discipline.js';
import { cannotStart, reportUncaught, started } from '../page-start.js';
import '../register-service-worker.js';

const columns = 80;
const rows = 25;
const element = document.getElementById('terminal');

// The largest font up to 15 px at which 80 columns fit the screen's width; a monospace
// character is about 0.6 em wide.
const fittingFontSize = () => {
  const width = element.clientWidth - 8;
  return Math.max(4, Math.min(15, Math.floor((width / (columns * 0.62)) * 10) / 10));
};

// xterm is the page's largest script: the program loads and starts while it loads, and its
// first output waits for the terminal. Making the terminal, opening it and focusing it are
// long steps on a slow phone; each has a task of its own, so that the page answers between them.
const nextTask = () => new Promise((resolve) => { setTimeout(resolve, 0); });
let lineDiscipline = null;
const terminalReady = import('./xterm/xterm.mjs').then(async ({ Terminal }) => {
  await nextTask();
  const terminal = new Terminal({
    cols: columns,
    rows,
    convertEol: true, // "\n" goes to the start of the next line, as a terminal's output does
    screenReaderMode: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: fittingFontSize(),
    scrollback: 1000,
  });
  await nextTask();
  terminal.open(element);
  await nextTask();
  terminal.focus();
  // In screen-reader mode xterm takes text only from keys: text that comes without one (an
  // emoji or symbol panel, dictation, some on-screen keyboards) would be lost. Only text with
  // no key down, as xterm itself decides without that mode, lest a key count twice.
  let keyDown = false;
  terminal.textarea.addEventListener('keydown', () => { keyDown = true; });
  terminal.textarea.addEventListener('keyup', () => { keyDown = false; });
  terminal.textarea.addEventListener('input', (event) => {
    if (event.inputType === 'insertText' && event.data && !keyDown) {
      terminal.input(event.data);
    }
  });
  window.addEventListener('resize', () => {
    terminal.options.fontSize = fittingFontSize();
  });
  lineDiscipline = new LineDiscipline(terminal);
  return lineDiscipline;
});
terminalReady.catch((error) => cannotStart('stealcalc', `the terminal did not load: ${error}`));

// The program sees the terminal through these. The page shows what the program waits for, and
// counts the waits, so that a script driving the page knows when its input has been taken.
const page = document.documentElement.dataset;
page.waits = '0';
const waitingFor = (state, wait) => {
  page.state = state;
  page.waits = String(Number(page.waits) + 1);
  return wait.finally(() => {
    page.state = 'running';
  });
};
const pageTerminal = {
  read: (maxBytes) => waitingFor('line', terminalReady.then((terminal) => {
    started();
    return terminal.read(maxBytes);
  })),
  readKey: () => waitingFor('key', terminalReady.then((terminal) => terminal.readKey())),
  dropTypedAhead: () => lineDiscipline?.dropTypedAhead(),
  write: (bytes) => terminalReady.then((terminal) => terminal.write(bytes)),
};

// The page runs main itself: an error at its start (before its first wait) comes back here.
// It runs until it first waits for input, then on in the promises that its waits resolve.
reportUncaught('stealcalc');
createStealcalcModule({ terminal: pageTerminal, noInitialRun: true })
  .then((module) => module.callMain([]))
  .catch((error) => cannotStart('stealcalc', error));
