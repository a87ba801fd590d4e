// The site's offline copy against a network that misbehaves, through a host of the test's own
// that injects the faults: what the worker keeps, which release each page load gets, a cache
// that was cleared; and control characters in the stealcalc terminal.
//   node --test-reporter=spec hostile.test.mjs chromium|firefox SITE_FOLDER
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, waitUntil } from './browser.mjs';
import { startFaultServer } from './fault-server.mjs';
import { makeRelease, releaseHashes } from './releases.mjs';
import { hintBlock, shownOnScreen } from './stealcalc-texts.mjs';

const [browserName, siteFolder] = process.argv.slice(2);

// The files of each page that carry the release's mark, as the page shows them.
const pageFiles = {
  'drawcalc/': ['html', 'drawcalc/drawcalc-page.js', 'drawcalc/drawcalc.js',
    'register-service-worker.js', 'drawcalc/drawcalc.css', 'wasm'],
  'stealcalc/': ['html', 'stealcalc/stealcalc-page.js', 'stealcalc/stealcalc.js',
    'stealcalc/line-discipline.js', 'stealcalc/adopted-style-sheets.js',
    'stealcalc/xterm/xterm.mjs', 'register-service-worker.js', 'stealcalc/xterm/xterm.css',
    'stealcalc/stealcalc.css', 'wasm'],
};
const styleSheets = ['drawcalc/drawcalc.css', 'stealcalc/xterm/xterm.css', 'stealcalc/stealcalc.css'];

// Before the page's scripts: notes the mark of each WebAssembly module the page compiles.
function recordModules() {
  const record = (module) => {
    for (const section of WebAssembly.Module.customSections(module, 'release')) {
      (globalThis.releaseMarks ??= {}).wasm = new TextDecoder().decode(section);
    }
  };
  const { instantiate, instantiateStreaming } = WebAssembly;
  WebAssembly.instantiateStreaming = async (...args) => {
    const result = await instantiateStreaming(...args);
    record(result.module);
    return result;
  };
  WebAssembly.instantiate = async (...args) => {
    const result = await instantiate(...args);
    if (result.module) {
      record(result.module);
    }
    return result;
  };
}

// The mark of each of the page's files, as far as they loaded.
function marksOf(page, path) {
  return page.evaluate((files, sheets) => {
    const marks = { html: document.documentElement.dataset.release, ...globalThis.releaseMarks };
    const style = getComputedStyle(document.documentElement);
    for (const sheet of sheets) {
      const mark = style.getPropertyValue(`--release-${sheet.replace(/\W/g, '-')}`).trim();
      if (mark) {
        marks[sheet] = JSON.parse(mark);
      }
    }
    return Object.fromEntries(files.map((file) => [file, marks[file] ?? 'none']));
  }, pageFiles[path], styleSheets);
}

const allOf = (path, mark) => Object.fromEntries(pageFiles[path].map((file) => [file, mark]));

async function waitUntilStarted(page, path) {
  await (path === 'drawcalc/'
    ? waitUntil(page, 'the calculation to load', () => document.documentElement.dataset.ready === 'true')
    : waitUntil(page, 'the first prompt', () => document.documentElement.dataset.state === 'line'));
}

// Opens each calculator and checks that every file of it is the release's, and that it runs.
async function checkWhole(page, address, mark, when) {
  for (const path of Object.keys(pageFiles)) {
    await page.goto(new URL(path, address).href, { waitUntil: 'load' });
    try {
      await waitUntilStarted(page, path);
    } finally {
      assert.deepEqual(await marksOf(page, path), allOf(path, mark), `/${path} ${when}`);
    }
  }
}

// Opens the start page until the worker controls it.
async function openUnderWorker(page, address) {
  await page.goto(address, { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  await waitUntil(page, 'the service worker\'s control',
    () => navigator.serviceWorker.controller !== null);
}

// Asks the host for a new worker, as a visit does, and resolves to how its install ended:
// "activated", "redundant" (not installed), or "none" (no new worker).
const updateOutcome = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  try {
    await registration.update();
  } catch (error) {
    return `no worker: ${error}`;
  }
  const worker = registration.installing ?? registration.waiting;
  if (!worker) {
    return 'none';
  }
  return new Promise((resolve) => {
    const check = () => {
      if (worker.state === 'activated' || worker.state === 'redundant') {
        resolve(worker.state);
      }
    };
    worker.addEventListener('statechange', check);
    check();
  });
});

const cacheOf = (release) => `pokercalcs ${release.scope} ${release.name}`;

// Waits until the release is installed and no other one is on the way. A release waits for
// pages that are loading for up to 30 s, so this waits longer than that.
async function waitUntilActive(page, release) {
  try {
    await page.waitForFunction(async (cacheName) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return (await caches.keys()).includes(cacheName) && !registration.installing
        && !registration.waiting;
    }, { timeout: 40000, polling: 20 }, cacheOf(release));
  } catch (error) {
    throw new Error(`waited in vain for release ${release.name}: ${error.message}`);
  }
}

// The files of the release's cache whose bytes are not the release's, or that it lacks.
const wrongInCache = (page, cacheName, hashes) => page.evaluate(async (name, expected) => {
  const hex = (buffer) => Array.from(new Uint8Array(buffer),
    (byte) => byte.toString(16).padStart(2, '0')).join('');
  const cache = await caches.open(name);
  const wrong = [];
  for (const [file, sha256] of Object.entries(expected)) {
    const cached = await cache.match(new URL(file, location.origin).href);
    if (!cached || hex(await crypto.subtle.digest('SHA-256', await cached.arrayBuffer())) !== sha256) {
      wrong.push(file);
    }
  }
  return wrong;
}, cacheName, hashes);

let browser;
let work;
let page;
let server;
const releases = {};

function release(mark) {
  if (!releases[mark]) {
    const folder = join(work, mark);
    releases[mark] = { folder, name: makeRelease(siteFolder, folder, mark) };
    releases[mark].hashes = releaseHashes(folder);
  }
  return { ...releases[mark], scope: server.address };
}

before(async () => {
  browser = await launchBrowser(browserName);
  work = mkdtempSync(join(tmpdir(), 'pokercalcs-hostile-'));
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// Each test on a host of its own: another port, another origin, with nothing kept from before.
beforeEach(async () => {
  server = await startFaultServer();
  page = await browser.newPage();
  await page.evaluateOnNewDocument(recordModules);
});

afterEach(async () => {
  await page?.close();
  await server?.close();
});

describe(`an update from release A to B in ${browserName}`, () => {
  const faults = [
    { name: 'drawcalc.wasm cut short, with no length',
      fault: { kind: 'cut', files: ['drawcalc/drawcalc.wasm'] } },
    { name: 'xterm.mjs cut short, with no length',
      fault: { kind: 'cut', files: ['stealcalc/xterm/xterm.mjs'] } },
    { name: 'the host\'s own page with 200 for stealcalc.js (a soft 404)',
      fault: { kind: 'soft404', files: ['stealcalc/stealcalc.js'] } },
    { name: 'a portal\'s "Sign in" page for every file', fault: { kind: 'portal' } },
  ];
  for (const { name, fault } of faults) {
    it(`keeps A whole through ${name}, then takes B whole`, async () => {
      const [a, b] = [release('a'), release('b')];
      server.serve(a.folder);
      await openUnderWorker(page, server.address);
      server.serve(b.folder, fault);
      assert.equal(await updateOutcome(page), 'redundant', 'B installed from the faulty host');
      await checkWhole(page, server.address, 'a', 'after B was served with the fault');
      // Served right, B is installed at the next visit, and every file is B's.
      server.serve(b.folder);
      await page.goto(server.address, { waitUntil: 'load' });
      await waitUntilActive(page, b);
      await checkWhole(page, server.address, 'b', 'once B was served right');
      assert.deepEqual(await wrongInCache(page, cacheOf(b), b.hashes), []);
    });
  }

  it('gives every file of a page load from the release of its HTML, on a slow device', async () => {
    // Each load of a page on a slowed device while the next release installs and takes over.
    // Chromium slows the page's processor; Firefox cannot, so the page's own thread is held at
    // its start instead, for as long as the next release takes to install.
    const attempts = 6;
    server.serve(release('a').folder);
    await openUnderWorker(page, server.address);
    if (browserName === 'firefox') {
      await page.evaluateOnNewDocument(() => {
        const end = Date.now() + 1500;
        while (Date.now() < end) {
          // as a slow phone's processor would be busy
        }
      });
    }
    const updater = await browser.newPage();
    const mixed = [];
    try {
      await openUnderWorker(updater, server.address);
      for (let index = 0; index < attempts; index += 1) {
        const mark = `t${index}`;
        const path = index % 2 === 0 ? 'stealcalc/' : 'drawcalc/';
        server.serve(release(mark).folder);
        const cdp = browserName === 'chromium' ? await page.createCDPSession() : null;
        await cdp?.send('Emulation.setCPUThrottlingRate', { rate: 40 });
        const update = updater.evaluate(async () => {
          await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
        });
        await page.goto(new URL(path, server.address).href, { waitUntil: 'load' });
        try {
          await waitUntilStarted(page, path);
        } catch {
          // a mixed load may not start; its marks say why
        }
        await cdp?.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await cdp?.detach();
        const marks = await marksOf(page, path);
        if (Object.values(marks).some((fileMark) => fileMark !== marks.html)) {
          mixed.push({ path, marks });
        }
        await update;
        await waitUntilActive(updater, release(mark));
      }
    } finally {
      await updater.close();
    }
    assert.deepEqual(mixed, [], `${mixed.length} of ${attempts} loads mixed releases`);
  });
});

describe(`a cleared or damaged offline copy in ${browserName}`, () => {
  it('works offline after one online visit, once Cache Storage was cleared', async () => {
    const a = release('a');
    server.serve(a.folder);
    await openUnderWorker(page, server.address);
    // As the browser's "clear site data" for storage does, with the worker still registered.
    await page.evaluate(async () => {
      await Promise.all((await caches.keys()).map((name) => caches.delete(name)));
    });
    await page.goto(server.address, { waitUntil: 'load' });
    await waitUntil(page, 'the offline copy to be whole again', async (cacheName, files) => {
      const cache = await caches.open(cacheName);
      const held = await Promise.all(files.map((file) => cache.match(new URL(file, location.origin).href)));
      return held.every(Boolean);
    }, cacheOf(a), Object.keys(a.hashes));
    assert.deepEqual(await wrongInCache(page, cacheOf(a), a.hashes), []);
    await server.close();
    await checkWhole(page, server.address, 'a', 'without the network');
  });

  it('fetches a damaged file again when online and keeps it right', async () => {
    const a = release('a');
    server.serve(a.folder);
    await openUnderWorker(page, server.address);
    await page.evaluate(async (cacheName) => {
      const cache = await caches.open(cacheName);
      await cache.put(new URL('drawcalc/drawcalc.wasm', location.origin).href,
        new Response('damaged', { headers: { 'Content-Type': 'application/wasm' } }));
    }, cacheOf(a));
    await checkWhole(page, server.address, 'a', 'with the damaged file, online');
    await server.close();
    await checkWhole(page, server.address, 'a', 'without the network');
    assert.deepEqual(await wrongInCache(page, cacheOf(a), a.hashes), []);
  });
});

describe(`control characters in the stealcalc terminal in ${browserName}`, () => {
  it('echoes 8-bit control characters as text that cannot clear the screen', async () => {
    server.serve(release('a').folder);
    await page.goto(new URL('stealcalc/', server.address).href, { waitUntil: 'load' });
    await waitUntilStarted(page, 'stealcalc/');
    await page.$eval('.xterm-helper-textarea', (input, text) => {
      const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(paste, 'clipboardData',
        { value: { getData: (type) => (type === 'text/plain' ? text : '') } });
      input.dispatchEvent(paste);
    }, '\u009b2J\u009b1;1H\u0085x');
    const expected = shownOnScreen(`${hintBlock}Max attempts: ^[[2J^[[1;1H^[Ex`);
    await waitUntil(page, 'the echo', (text) => [...document.querySelectorAll('.xterm-rows > div')]
      .map((row) => row.textContent.replace(/\s+$/, '')).join('\n').trimEnd() === text, expected);
  });
});
