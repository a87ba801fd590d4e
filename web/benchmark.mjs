// The browser edition's benchmark, run by hand (never a test): for each page, the bytes of
// its first load as served (gzip) and unpacked (raw), the time from navigation to the first
// possible calculation in headless Chromium (median of 5 cold loads), and Lighthouse's scores
// with its mobile preset; then how long a paste of 1 MB at stealcalc's prompt holds the page
// (median of 5).
//   node web/benchmark.mjs [SITE_FOLDER]      (default build/web/site; build it first)
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { launchBrowser, programOnPath, startServer, stopServer } from './tests/browser.mjs';

const siteFolder = process.argv[2] ?? 'build/web/site';
const runs = 5;
const lighthouse = fileURLToPath(new URL('node_modules/lighthouse/cli/index.js', import.meta.url));

// When the page can first calculate: drawcalc's module is loaded, or stealcalc waits for the
// first answer.
function recordReady() {
  new MutationObserver(() => {
    const page = document.documentElement.dataset;
    if (window.readyAt === undefined && (page.ready === 'true' || page.state === 'line')) {
      window.readyAt = performance.now();
    }
  }).observe(document, { attributes: true, subtree: true });
}

async function coldLoad(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  let rawBytes = 0;
  session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  session.on('Network.dataReceived', (event) => { rawBytes += event.dataLength; });
  await page.evaluateOnNewDocument(recordReady);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.readyAt !== undefined, { timeout: 10000 });
  const readyAt = await page.evaluate(() => window.readyAt);
  await context.close();
  return { bytes, rawBytes, readyAt };
}

async function lighthouseScores(url) {
  const { stdout } = await promisify(execFile)(process.execPath, [lighthouse, url,
    '--output=json', '--quiet', '--only-categories=performance,accessibility,best-practices',
    '--chrome-flags=--headless=new --no-sandbox --disable-gpu --no-first-run '
      + '--disable-background-networking --disable-component-update --disable-sync'],
  { env: { ...process.env, CHROME_PATH: programOnPath('chromium') }, maxBuffer: 1 << 26 });
  const report = JSON.parse(stdout);
  const failed = Object.values(report.audits)
    .filter((audit) => audit.scoreDisplayMode === 'binary' && audit.score === 0)
    .map((audit) => audit.id);
  return {
    scores: Object.fromEntries(Object.entries(report.categories)
      .map(([name, category]) => [name, Math.round(category.score * 100)])),
    failed,
  };
}

// The time the page's main thread spends on a paste of 1 MB (one line of numbers) at the
// first prompt: the terminal takes it in one event.
async function pasteTime(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.state === 'line');
  const milliseconds = await page.$eval('.xterm-helper-textarea', (input) => {
    const text = new DataTransfer();
    text.setData('text/plain', '1234567 '.repeat(131072));
    const start = performance.now();
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: text, bubbles: true,
      cancelable: true }));
    return performance.now() - start;
  });
  await context.close();
  return milliseconds;
}

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startServer(siteFolder);
const browser = await launchBrowser('chromium');
try {
  console.log(`Chromium ${await browser.version()}, ${runs} cold loads each, median`);
  console.log('| page | first load (bytes, gzip) | first load (bytes, raw) '
    + '| navigation to first calculation (ms) '
    + '| Lighthouse mobile: performance / accessibility / best practices | failed audits |');
  console.log('|---|---|---|---|---|---|');
  for (const path of ['', 'drawcalc/', 'stealcalc/']) {
    const url = new URL(path, server.address).href;
    const loads = [];
    if (path !== '') {
      for (let run = 0; run < runs; run += 1) {
        loads.push(await coldLoad(browser, url));
      }
    }
    const { scores, failed } = await lighthouseScores(url);
    const medianOf = (key) => (loads.length ? median(loads.map((load) => load[key])) : '–');
    console.log(`| /${path} | ${medianOf('bytes')} | ${medianOf('rawBytes')} `
      + `| ${loads.length ? Math.round(median(loads.map((load) => load.readyAt))) : '–'} `
      + `| ${scores.performance} / ${scores.accessibility} / ${scores['best-practices']} `
      + `| ${failed.join(', ') || 'none'} |`);
  }
  const pastes = [];
  for (let run = 0; run < runs; run += 1) {
    pastes.push(await pasteTime(browser, new URL('stealcalc/', server.address).href));
  }
  console.log(`\nstealcalc: a paste of 1 MB at the prompt holds the page for `
    + `${Math.round(median(pastes))} ms (median of ${runs})`);
} finally {
  await browser.close();
  await stopServer(server);
}
