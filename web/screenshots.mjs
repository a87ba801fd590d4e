// The README's pictures of both pages, taken in headless Chromium after the example
// calculation: docs/web-drawcalc.png and docs/web-stealcalc.png. Run by hand after a build:
//   node web/screenshots.mjs [SITE_FOLDER]      (default build/web/site)
import { fileURLToPath } from 'node:url';
import { launchBrowser, startServer, stopServer } from './tests/browser.mjs';

const siteFolder = process.argv[2] ?? 'build/web/site';
const docs = (name) => fileURLToPath(new URL(`../docs/${name}`, import.meta.url));

const server = await startServer(siteFolder);
const browser = await launchBrowser('chromium');
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 375, height: 342 });
  await page.goto(new URL('drawcalc/', server.address).href);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  for (const [id, text] of [['MoneyToCallEdit', '10'], ['WinningsEdit', '100'],
    ['KnownCardsEdit', '6'], ['OutsEdit', '9']]) {
    await page.type(`#${id}`, text);
  }
  await page.focus('#Button1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('FoldEvEdit').value !== '');
  await page.screenshot({ path: docs('web-drawcalc.png') });

  await page.setViewport({ width: 760, height: 470 });
  await page.goto(new URL('stealcalc/', server.address).href);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'line');
  await page.keyboard.type('10 3 7\n');
  await page.waitForFunction(() => document.documentElement.dataset.state === 'key');
  await page.screenshot({ path: docs('web-stealcalc.png') });
} finally {
  await browser.close();
  await stopServer(server);
}
