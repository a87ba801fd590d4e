// The site in WebKit (WebKitGTK's MiniBrowser under WebDriver), the engine of Safari and of
// every browser on iPhone and iPad: the drawcalc form, the stealcalc dialogue, no breach of the
// pages' policy, and both pages with the server gone.
//   node --test-reporter=spec webkit.test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, stopServer } from './browser.mjs';
import { startCountingProxy } from './counting-proxy.mjs';
import { inputFields, resultFields, typedCalculations } from './drawcalc-form.mjs';
import {
  breakevenOfFour, breakevenThenPlus, hintBlock, oneLine, pressEnter, shownOnScreen,
} from './stealcalc-texts.mjs';
import { launchWebKit } from './webdriver.mjs';

const [siteFolder] = process.argv.slice(2);
const backspace = '\uE003';
const enter = '\uE007';

// A page's Content-Security-Policy, as its own <meta> element has it.
const policyOf = (folder) => (path) => {
  if (!path.endsWith('/') && !path.endsWith('.html')) {
    return null;
  }
  try {
    const html = readFileSync(join(folder, path.endsWith('/') ? `${path}index.html` : path),
      'utf8');
    return html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)?.[1] ?? null;
  } catch {
    return null;
  }
};

let server;
let proxy;
let webkit;

const open = (path) => webkit.navigate(new URL(path, proxy.address).href);

async function openDrawcalc() {
  await open('drawcalc/');
  await webkit.waitUntil('the calculation to load',
    () => document.documentElement.dataset.ready === 'true');
}

async function openStealcalc() {
  await open('stealcalc/');
  await webkit.waitUntil('the first prompt',
    () => document.documentElement.dataset.state === 'line');
}

const screenText = () => {
  const rows = [...document.querySelectorAll('.xterm-rows > div')]
    .map((div) => div.textContent.replace(/\s+$/, ''));
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
};

async function expectScreen(text, what) {
  const expected = shownOnScreen(text);
  try {
    await webkit.waitUntil(what, `() => (${screenText})() === ${JSON.stringify(expected)}`);
  } catch (error) {
    assert.equal(await webkit.evaluate(screenText), expected, error.message);
  }
}

// Types into the terminal and waits until the program has taken the line and waits again.
async function typeLine(keys) {
  const before = await webkit.evaluate(() => Number(document.documentElement.dataset.waits));
  await webkit.sendKeys('.xterm-helper-textarea', `${keys}${enter}`);
  await webkit.waitUntil(`the program to take "${keys}"`,
    `() => Number(document.documentElement.dataset.waits) > ${before}`);
}

async function calculateDrawcalc(texts) {
  for (const [index, id] of inputFields.entries()) {
    await webkit.clear(`#${id}`);
    if (texts[index] !== '') {
      await webkit.sendKeys(`#${id}`, texts[index]);
    }
  }
  await webkit.evaluate(() => {
    document.getElementById('CallEvEdit').value = '';
    document.getElementById('FoldEvEdit').value = '';
  });
  await webkit.click('#Button1');
  await webkit.waitUntil('the results', () => document.getElementById('FoldEvEdit').value !== '');
  return webkit.evaluate((ids) => ids.map((id) => document.getElementById(id).value),
    resultFields);
}

before(async () => {
  server = await startServer(siteFolder);
  proxy = await startCountingProxy(server.address, policyOf(siteFolder));
  webkit = await launchWebKit();
});

after(async () => {
  await webkit?.close();
  await proxy?.close();
  if (server) {
    await stopServer(server);
  }
});

describe('drawcalc page in WebKit', () => {
  it('shows the desktop texts for the typed calculations', async () => {
    await openDrawcalc();
    for (const row of typedCalculations()) {
      assert.deepEqual(
        await calculateDrawcalc([row.moneyToCall, row.winnings, row.knownCards, row.outs]),
        [row.callEv, row.foldEv], row.name);
    }
  });
});

describe('stealcalc page in WebKit', () => {
  it('shows the first screen and a report, clears on one key, reads lines one by one', async () => {
    await openStealcalc();
    await expectScreen(`${hintBlock}Max attempts: `, 'the first prompt');
    await typeLine('10 3 7');
    await webkit.waitUntil('the key wait', () => document.documentElement.dataset.state === 'key');
    await expectScreen(`${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}${pressEnter}`,
      'the report of 10 3 7');
    await webkit.sendKeys('.xterm-helper-textarea', 'x');
    await webkit.waitUntil('the next calculation',
      () => document.documentElement.dataset.state === 'line');
    await expectScreen(`${hintBlock}Max attempts: `, 'the clear');
    await typeLine(`4${backspace}4`);
    await typeLine(`12${backspace}`);
    await typeLine('3');
    await expectScreen(`${hintBlock}Max attempts: 4\nBet size + blinds: 1\nReraise size: 3\n`
      + `${breakevenOfFour}${pressEnter}`, 'the lines typed one by one');
  });
});

describe('the pages\' policy in WebKit', () => {
  it('reports a breach of the policy, as a page with an inline style has', async () => {
    const work = mkdtempSync(join(tmpdir(), 'pokercalcs-policy-'));
    try {
      cpSync(siteFolder, work, { recursive: true });
      const page = join(work, 'drawcalc', 'index.html');
      writeFileSync(page, readFileSync(page, 'utf8')
        .replace('</head>', '<style>h1 { color: #000000; }</style>\n</head>'));
      const breaching = await startServer(work);
      const reporting = await startCountingProxy(breaching.address, policyOf(work));
      try {
        await webkit.navigate(new URL('drawcalc/', reporting.address).href);
        await webkit.waitUntil('the calculation to load',
          () => document.documentElement.dataset.ready === 'true');
        const end = Date.now() + 5000;
        while (reporting.violations.length === 0 && Date.now() < end) {
          await new Promise((resolve) => { setTimeout(resolve, 50); });
        }
        assert.match(reporting.violations.join('\n'), /style-src/);
      } finally {
        await reporting.close();
        await stopServer(breaching);
      }
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });

  it('finds no breach on any page', async () => {
    for (const path of ['', 'drawcalc/', 'stealcalc/']) {
      await open(path);
    }
    await webkit.waitUntil('the prompt', () => document.documentElement.dataset.state === 'line');
    // Reports go out a little after the breach.
    await new Promise((resolve) => { setTimeout(resolve, 500); });
    assert.deepEqual(proxy.violations, []);
  });
});

describe('WebKit without the network', () => {
  it('still loads and calculates on both pages once the server is gone', async () => {
    await open('');
    await webkit.waitUntil('the service worker',
      async () => (await navigator.serviceWorker.ready).active !== null);
    await open('');
    await webkit.waitUntil('the service worker\'s control',
      () => navigator.serviceWorker.controller !== null);
    await proxy.close();
    await stopServer(server);
    await webkit.refresh();
    assert.equal(await webkit.evaluate(() => document.querySelector('h1').textContent),
      'pokercalcs');
    await openDrawcalc();
    assert.deepEqual(await calculateDrawcalc(['10', '100', '6', '9']),
      ['19.5652173913043', '-8.04347826086957']);
    await openStealcalc();
    await typeLine('10 3 7');
    await expectScreen(`${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}${pressEnter}`,
      'the report without the network');
  });
});
