// The page's message that it cannot start, which its HTML shows until the calculator runs:
// whatever fails before then (a script, the module, the program's start) still leaves words.
const message = document.getElementById('StartFailure');
const cause = document.getElementById('StartFailureCause');
const openedAsFile = window.location.protocol === 'file:';
let running = false;
let failed = false;
let settle;
// Settles once the calculator runs or cannot start; at once on a page without a calculator.
export const startSettled = message ? new Promise((resolve) => { settle = resolve; })
  : Promise.resolve();

// The calculator runs, whatever failed on the way. Opened as a file it keeps the hint to
// serve the folder: this browser runs the page, but without offline use, and other browsers
// run none of it.
export function started() {
  running = true;
  settle?.();
  if (openedAsFile) {
    cause.hidden = true;
    message.classList.add('shown');
  } else {
    message.hidden = true;
  }
}

// The first cause wins: what fails after it follows from it.
export function cannotStart(program, error) {
  if (running || failed) {
    return;
  }
  failed = true;
  settle?.();
  cause.textContent = `${program} cannot start: ${error}`;
  document.getElementById('ServeHint').hidden = !openedAsFile;
  message.classList.add('shown');
}

// Errors that no promise of the page's catches, until the calculator runs.
export function reportUncaught(program) {
  window.addEventListener('error', (event) => cannotStart(program, event.error ?? event.message));
  window.addEventListener('unhandledrejection', (event) => cannotStart(program, event.reason));
}
