// The console calculator in a terminal: the program is the C++ one, compiled to WebAssembly
// with a terminal layer that reads and writes through this page's terminal.
import './adopted-style-sheets.js';
import createStealcalcModule from './stealcalc.js';
import { LineDiscipline } from './line-discipline.js';
import { cannotStart, reportUncaught, started } from '../page-start.js';
import { takeTextWithoutKeys } from './text-input.js';
import '../register-service-worker.js';

const columns = 80;
const desktopRows = 25;
const padding = 8;
const fontFamily = '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace';
const element = document.getElementById('terminal');
const header = document.querySelector('.title');
// Phones and tablets: the terminal fills the visible part of the screen, which an on-screen
// keyboard shrinks, instead of keeping the desktop's 25 rows.
const touchScreen = window.matchMedia('(pointer: coarse)');
const visibleHeight = () => window.visualViewport?.height ?? window.innerHeight;
const visibleTop = () => window.visualViewport?.offsetTop ?? 0;

// The largest font up to 15 px at which 80 columns fit the screen's width, but never under
// 12 px, the least that is legible on a phone: a narrower screen gets fewer columns, and the
// terminal wraps the program's lines. A monospace character is about 0.6 em wide.
const fittingFontSize = () => {
  const width = element.clientWidth - padding;
  return Math.max(12, Math.min(15, Math.floor((width / (columns * 0.62)) * 10) / 10));
};

// A character cell's height at this font, measured as the terminal measures it.
const measure = document.createElement('span');
measure.setAttribute('aria-hidden', 'true');
Object.assign(measure.style, {
  position: 'absolute', visibility: 'hidden', whiteSpace: 'pre', fontFamily, left: '-9999px',
});
measure.textContent = 'W'.repeat(32);
const cellHeight = (fontSize) => {
  measure.style.fontSize = `${fontSize}px`;
  document.body.append(measure);
  const box = measure.getBoundingClientRect();
  measure.remove();
  const ratio = window.devicePixelRatio || 1;
  return Math.ceil(box.height * ratio) / ratio;
};

// The terminal's font, columns and rows for the screen as it is now. On a touch screen the rows
// fill the height below the title, or the whole visible height where that leaves too few (a
// phone on its side with its keyboard up): the title then scrolls away.
const leastRowsBelowTitle = 12;
function terminalSize() {
  const fontSize = fittingFontSize();
  const cols = Math.max(20, Math.min(columns,
    Math.floor((element.clientWidth - padding) / (fontSize * 0.62))));
  if (!touchScreen.matches) {
    return { fontSize, cols, rows: desktopRows };
  }
  const cell = cellHeight(fontSize);
  const rowsIn = (height) => Math.max(4, Math.floor((height - padding) / cell));
  const belowTitle = rowsIn(visibleHeight() - header.offsetHeight);
  return {
    fontSize, cols, rows: belowTitle >= leastRowsBelowTitle ? belowTitle : rowsIn(visibleHeight()),
  };
}

// xterm is the page's largest script: the program loads and starts while it loads, and its
// first output waits for the terminal. Making the terminal, opening it and focusing it are
// long steps on a slow phone; each has a task of its own, so that the page answers between them.
const nextTask = () => new Promise((resolve) => { setTimeout(resolve, 0); });
let lineDiscipline = null;
const terminalReady = import('./xterm/xterm.mjs').then(async ({ Terminal }) => {
  await nextTask();
  const size = terminalSize();
  const terminal = new Terminal({
    cols: size.cols,
    rows: size.rows,
    convertEol: true, // "\n" goes to the start of the next line, as a terminal's output does
    screenReaderMode: true,
    fontFamily,
    fontSize: size.fontSize,
    scrollback: 1000,
  });
  await nextTask();
  terminal.open(element);
  await nextTask();
  terminal.focus();
  takeTextWithoutKeys(terminal, element);
  keepCursorInView(terminal);
  const fit = () => {
    const { fontSize, cols, rows } = terminalSize();
    if (terminal.options.fontSize !== fontSize) {
      terminal.options.fontSize = fontSize;
    }
    if (terminal.cols !== cols || terminal.rows !== rows) {
      terminal.resize(cols, rows);
    }
    showSize(terminal);
    scrollToCursor(terminal);
  };
  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  showSize(terminal);
  lineDiscipline = new LineDiscipline(terminal);
  return lineDiscipline;
});
terminalReady.catch((error) => cannotStart('stealcalc', `the terminal did not load: ${error}`));

// The page scrolls the terminal into view, whole where it fits (it does on a touch screen),
// else its cursor's row: after output, when an on-screen keyboard covers part of the screen,
// when the phone turns.
function scrollToCursor(terminal) {
  const screen = element.querySelector('.xterm-screen');
  if (!screen) {
    return;
  }
  const box = screen.getBoundingClientRect();
  const shownTop = visibleTop();
  const shownHeight = visibleHeight();
  let top = box.top;
  let height = box.height;
  if (height > shownHeight) {
    height = box.height / terminal.rows;
    const buffer = terminal.buffer.active;
    top = box.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * height;
  }
  if (top + height > shownTop + shownHeight) {
    window.scrollBy(0, top + height - shownTop - shownHeight);
  } else if (top < shownTop) {
    window.scrollBy(0, top - shownTop);
  }
}

function keepCursorInView(terminal) {
  terminal.onRender(() => scrollToCursor(terminal));
}

// The terminal's size, for a script driving the page.
function showSize(terminal) {
  document.documentElement.dataset.columns = String(terminal.cols);
  document.documentElement.dataset.rows = String(terminal.rows);
}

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
