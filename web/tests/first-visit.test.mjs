// A first visit downloads each file once: each page's files once, and once more only by the
// service worker as it keeps the release for use offline. A `preload` that the engine does not
// use for the module's own fetch would download the WebAssembly twice.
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
      // Chromium asks twice for the tab's icon, for its own display.
      const byPage = proxy.requests.filter((request) => !request.byWorker
        && !(browserName === 'chromium' && request.path === '/icons/drawcalc.svg'));
      const byWorker = proxy.requests.filter((request) => request.byWorker);
      assert.ok(byPage.some((request) => request.path.endsWith('.wasm')),
        `the page's requests: ${byPage.map((request) => request.path)}`);
      assert.deepEqual(repeated(byPage.map((request) => request.path)), [], 'by the page');
      assert.deepEqual(repeated(byWorker.map((request) => request.path)), [], 'by the worker');
    });
  }
});
