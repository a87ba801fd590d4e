// Each page when it cannot start: a module script missing on a first visit, an error at the
// start, the page opened as a file. Every way leaves words on the page, not a blank one.
//   node --test-reporter=spec page-start.test.mjs chromium|firefox SITE_FOLDER
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync }
  from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, startServer, stopServer, waitUntil } from './browser.mjs';

const [browserName, siteFolder] = process.argv.slice(2);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8');

// A loader as emscripten makes it whose program fails at its start, as a stack too small for
// main did: it resolves, then main traps; run by the loader itself, the error is lost.
const loaderWhoseMainTraps = `export default async (Module) => {
  const main = () => { throw new WebAssembly.RuntimeError('memory access out of bounds'); };
  Module.callMain = main;
  if (!Module.noInitialRun) {
    Promise.resolve().then(main).catch(() => {});
  }
  return Module;
};
`;

let work;
let site;
let server;
let browser;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'pokercalcs-start-'));
  site = join(work, 'site');
  cpSync(siteFolder, site, { recursive: true });
  server = await startServer(site);
  browser = await launchBrowser(browserName);
});

after(async () => {
  await browser?.close();
  if (server) {
    await stopServer(server);
  }
  rmSync(work, { recursive: true, force: true });
});

// What the page shows: its calculator running, and the start message's visible lines.
async function shown(page, program) {
  await waitUntil(page, 'the page to start or to say why not', () => {
    const visible = (element) => element !== null && element.getClientRects().length > 0
      && getComputedStyle(element).visibility === 'visible';
    const running = document.documentElement.dataset.ready === 'true'
      || document.documentElement.dataset.state === 'line';
    return running || visible(document.getElementById('StartFailureCause'));
  });
  return page.evaluate((name) => {
    const visible = (element) => element !== null && element.getClientRects().length > 0
      && getComputedStyle(element).visibility === 'visible';
    const dataset = document.documentElement.dataset;
    return {
      running: name === 'drawcalc' ? dataset.ready === 'true' : dataset.state === 'line',
      // The message takes no room at all once hidden, not only while it waits to be shown.
      hidden: document.getElementById('StartFailure').getClientRects().length === 0,
      lines: ['StartFailureCause', 'ServeHint'].map((id) => document.getElementById(id))
        .filter(visible).map((element) => element.textContent.replace(/\s+/g, ' ')),
      link: document.querySelector('#ServeHint a')?.getAttribute('href'),
    };
  }, program);
}

// axe-core's findings on the page as it is.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((violation) => ({
    id: violation.id,
    targets: violation.nodes.map((node) => node.target.join(' ')),
  }));
}

// Opens the page in a context of its own: a first visit, with no service worker yet. What it
// shows, with axe-core's findings when asked.
async function firstVisit(address, program, { axe = false } = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(address, { waitUntil: 'load' });
    const result = await shown(page, program);
    return axe ? { ...result, violations: await axeViolations(page) } : result;
  } finally {
    await context.close();
  }
}

// Runs check with the site's file changed for it: removed, or its text replaced.
async function withFile(file, change, check) {
  const path = join(site, file);
  const kept = `${path}.kept`;
  renameSync(path, kept);
  try {
    if (change !== null) {
      writeFileSync(path, change(readFileSync(kept)));
    }
    await check();
  } finally {
    rmSync(path, { force: true });
    renameSync(kept, path);
  }
}

const cannotStart = (program, cause) => new RegExp(`^${program} cannot start: ${cause}`);

describe(`a page that cannot start in ${browserName}`, () => {
  it('starts with no message when nothing is wrong', async () => {
    for (const program of ['drawcalc', 'stealcalc']) {
      const page = await firstVisit(new URL(`${program}/`, server.address).href, program);
      assert.deepEqual([page.running, page.hidden], [true, true], program);
    }
  });

  it('says so when a module script is missing on the first visit', async () => {
    const scriptsDidNotLoad = 'its scripts did not load or did not run';
    const cases = [
      ['drawcalc', 'drawcalc/drawcalc.js', scriptsDidNotLoad],
      ['drawcalc', 'drawcalc/drawcalc-page.js', scriptsDidNotLoad],
      ['drawcalc', 'page-start.js', scriptsDidNotLoad],
      ['stealcalc', 'stealcalc/stealcalc.js', scriptsDidNotLoad],
      ['stealcalc', 'stealcalc/line-discipline.js', scriptsDidNotLoad],
      ['stealcalc', 'stealcalc/stealcalc-page.js', scriptsDidNotLoad],
      ['stealcalc', 'stealcalc/xterm/xterm.mjs', 'the terminal did not load: '],
    ];
    // The message itself adds no finding: the hint's contrast stays the only one.
    const expectedFindings = {
      drawcalc: [{ id: 'color-contrast', targets: ['#Label6'] }], stealcalc: [],
    };
    for (const [program, file, cause] of cases) {
      await withFile(file, null, async () => {
        const page = await firstVisit(new URL(`${program}/`, server.address).href, program,
          { axe: true });
        assert.equal(page.running, false, file);
        assert.match(page.lines[0] ?? '', cannotStart(program, cause), file);
        assert.deepEqual(page.violations, expectedFindings[program], file);
      });
    }
  });

  it('says so, with the cause, when the program or its module fails at its start', async () => {
    const cut = (bytes) => bytes.subarray(0, bytes.length / 2);
    const cases = [
      ['stealcalc', 'stealcalc/stealcalc.js', () => loaderWhoseMainTraps,
        'RuntimeError: memory access out of bounds'],
      ['stealcalc', 'stealcalc/stealcalc.wasm', cut, '.*CompileError'],
      ['drawcalc', 'drawcalc/drawcalc.wasm', cut, 'the calculation did not load: .*CompileError'],
    ];
    for (const [program, file, change, cause] of cases) {
      await withFile(file, change, async () => {
        const page = await firstVisit(new URL(`${program}/`, server.address).href, program);
        assert.equal(page.running, false, file);
        assert.match(page.lines[0] ?? '', cannotStart(program, cause), file);
      });
    }
  });

  it('tells how to serve the folder when the page is opened as a file', async () => {
    // Chromium runs no module script of a file; Firefox runs the pages, without offline use.
    const runsFromFiles = browserName === 'firefox';
    for (const program of ['drawcalc', 'stealcalc']) {
      const index = join(site, program, 'index.html');
      const page = await firstVisit(pathToFileURL(index).href, program);
      assert.equal(page.running, runsFromFiles, program);
      const serveHint = page.lines.at(-1) ?? '';
      assert.match(serveHint, /serve the folder instead, with \.\/run web .* any static host/,
        program);
      if (!runsFromFiles) {
        assert.match(page.lines[0], cannotStart(program, 'its scripts did not load'), program);
      }
      // The link leads to the README's section on the browser edition, in the site's folder.
      assert.equal(page.link, '../README.md#get-it', program);
      const readme = join(dirname(index), '..', 'README.md');
      assert.ok(existsSync(readme), `${program}: the README is not in the site`);
      assert.match(readFileSync(readme, 'utf8'), /^## Get it\n\n\*\*In the browser\*\*/m);
    }
  });
});
