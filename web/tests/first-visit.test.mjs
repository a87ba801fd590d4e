// A first visit downloads each file once in all: the page's own files, and the service worker
// the rest of the release, taking the page's from the browser's HTTP cache. A `preload` that
// the engine does not use for the module's own fetch would download the WebAssembly twice.
// Two exceptions, each of the engine's own making, allow a second request (see the table).
//   node --test-reporter=spec first-visit.test.mjs chromium|firefox|webkit SITE_FOLDER
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer, stopServer } from './browser.mjs';
import { repeated, startCountingProxy } from './counting-proxy.mjs';
import { launchWebKit } from './webdriver.mjs';

const [browserName, siteFolder] = process.argv.slice(2);

// Opens an address in a browser with a fresh profile and waits until the page holds; closes it.
async function visitOnce(address, condition) {
  if (browserName === 'webkit') {
    const webkit = await launchWebKit();
    try {
      await webkit.navigate(address);
      await webkit.waitUntil('the page to start and its worker to keep the release', condition);
    } finally {
      await webkit.close();
    }
    return;
  }
  const browser = await launchBrowser(browserName);
  try {
    const page = await browser.newPage();
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(condition, { timeout: 10000, polling: 20 });
  } finally {
    await browser.close();
  }
}

// A path that an engine may ask for twice, given all requests.
const allowedTwice = {
  // Chromium asks twice for the tab's icon, for its own display, before any worker runs.
  chromium: (path, requests) => path === '/icons/drawcalc.svg'
    && requests.every((request) => request.path !== path || !request.byWorker),
  // Under WebKitGTK's WebDriver (its browser in a private session) the worker finds none of
  // the page's files in the HTTP cache, even with force-cache: it downloads those once more.
  webkit: (path, requests) => requests.filter((request) => request.path === path)
    .map((request) => request.byWorker).sort().join() === 'false,true',
};

let server;
let proxy;

before(async () => {
  server = await startServer(siteFolder);
  proxy = await startCountingProxy(server.address);
});

after(async () => {
  await proxy?.close();
  if (server) {
    await stopServer(server);
  }
});

describe(`a first visit in ${browserName}`, () => {
  const pages = [
    ['drawcalc/', async () => document.documentElement.dataset.ready === 'true'
      && (await navigator.serviceWorker.ready).active !== null],
    ['stealcalc/', async () => document.documentElement.dataset.state === 'line'
      && (await navigator.serviceWorker.ready).active !== null],
  ];
  for (const [path, ready] of pages) {
    it(`downloads each file of /${path} once`, async () => {
      proxy.requests.length = 0;
      await visitOnce(new URL(path, proxy.address).href, ready);
      const paths = proxy.requests.map((request) => request.path);
      assert.ok(paths.some((path) => path.endsWith('.wasm')), `the requests: ${paths}`);
      assert.ok(proxy.requests.some((request) => request.byWorker),
        `the worker asked for none: ${paths}`);
      const again = allowedTwice[browserName] ?? (() => false);
      const twice = repeated(paths);
      assert.deepEqual(twice.filter(([path, count]) => count > 2 || !again(path, proxy.requests)),
        [], `asked for more than once: ${JSON.stringify(twice)}`);
    });
  }
});
