// The site in a real browser, as a user meets it: the drawcalc form, the stealcalc terminal,
// accessibility, a phone's screen, both pages with the server gone, and the next release.
//   node --test-reporter=spec site.test.mjs chromium|firefox SITE_FOLDER
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, startServer, stopServer, waitUntil } from './browser.mjs';
import { relist } from './releases.mjs';
import {
  captions, controls, inputFields, resultFields, tabOrder, typedCalculations,
} from './drawcalc-form.mjs';
import {
  breakevenOfFour, breakevenThenPlus, cycles, hintBlock, oneLine, pressEnter, screenOf,
  shownOnScreen,
} from './stealcalc-texts.mjs';

const [browserName, siteFolder] = process.argv.slice(2);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8');

let server;
let browser;
let page;

async function open(path, viewport = { width: 1024, height: 768 }) {
  await page.setViewport(viewport);
  await page.goto(new URL(path, server.address).href, { waitUntil: 'load' });
}

async function openDrawcalc(viewport) {
  await open('drawcalc/', viewport);
  await waitUntil(page, 'the calculation to load',
    () => document.documentElement.dataset.ready === 'true');
}

const valueOf = (id) => page.$eval(`#${id}`, (field) => field.value);
const resultTexts = () => Promise.all(resultFields.map(valueOf));

async function fillInputs(texts) {
  for (const [index, id] of inputFields.entries()) {
    await page.$eval(`#${id}`, (field) => { field.value = ''; });
    await page.type(`#${id}`, texts[index]);
  }
}

async function clearResults() {
  await page.$$eval('#CallEvEdit, #FoldEvEdit', (fields) => fields.forEach((field) => {
    field.value = '';
  }));
}

const screen = () => screenOf(page);

async function waitForScreen(expected, what) {
  try {
    await waitUntil(page, what, async (text) => {
      const rows = [...document.querySelectorAll('.xterm-rows > div')]
        .map((div) => div.textContent.replace(/\s+$/, ''));
      while (rows.length > 0 && rows[rows.length - 1] === '') {
        rows.pop();
      }
      return rows.join('\n') === text;
    }, expected);
  } catch (error) {
    assert.equal(await screen(), expected, error.message);
  }
}

const waits = () => page.evaluate(() => Number(document.documentElement.dataset.waits));

// Types one line and waits until the program has taken it and waits again.
async function typeLine(line) {
  const before = await waits();
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
  await waitUntil(page, `the program to take "${line}"`,
    (count) => Number(document.documentElement.dataset.waits) > count, before);
}

async function openStealcalc(path = 'stealcalc/') {
  await open(path);
  await waitUntil(page, 'the first prompt', () => document.documentElement.dataset.state === 'line');
}

async function axeViolations() {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((violation) => ({
    id: violation.id,
    targets: violation.nodes.map((node) => node.target.join(' ')),
  }));
}

before(async () => {
  server = await startServer(siteFolder);
  browser = await launchBrowser(browserName);
  page = await browser.newPage();
});

after(async () => {
  await browser?.close();
  if (server) {
    await stopServer(server);
  }
});

describe(`drawcalc page in ${browserName}`, () => {
  it('shows the desktop texts for the typed calculations', async () => {
    await openDrawcalc();
    for (const row of typedCalculations()) {
      await fillInputs([row.moneyToCall, row.winnings, row.knownCards, row.outs]);
      await clearResults();
      await page.click('#Button1');
      await waitUntil(page, 'the results', () => document.getElementById('CallEvEdit').value !== '');
      assert.deepEqual(await resultTexts(), [row.callEv, row.foldEv], row.name);
    }
  });

  it('shows the longest results whole in their fields, in Tahoma or a font as narrow', async () => {
    await openDrawcalc();
    // Fifteen digits, a sign and a three-digit exponent: the longest texts a result has.
    await fillInputs(['1.23456789012345e308', '1', '0', '-1.23456789012345e-297']);
    await page.click('#Button1');
    await waitUntil(page, 'the results', () => document.getElementById('FoldEvEdit').value !== '');
    const results = await page.$$eval('#CallEvEdit, #FoldEvEdit', (fields) => fields.map(
      (field) => [field.value.length, field.scrollWidth <= field.clientWidth]));
    assert.deepEqual(results, [[22, true], [22, true]]);
  });

  it('places each control at the window\'s place and size, captions in their fonts', async () => {
    await openDrawcalc();
    const form = await page.$eval('#Form1', (element) => {
      const box = element.getBoundingClientRect();
      return [box.left, box.top, box.width, box.height];
    });
    assert.deepEqual(form, [0, 0, 375, 342]);
    for (const [id, ...expected] of controls) {
      const box = await page.$eval(`#${id}`, (element) => {
        const rect = element.getBoundingClientRect();
        return [rect.left, rect.top, rect.width, rect.height];
      });
      box.forEach((value, index) => assert.ok(Math.abs(value - expected[index]) <= 1,
        `${id}: [${box}] is not [${expected}]`));
    }
    // A caption's text is about as wide as the window's box for it: Arial or a font of its
    // metrics, bold, not a wider fallback.
    const captionWidths = await page.$$eval('label, #Label6', (labels) => labels.map((label) => {
      const range = document.createRange();
      range.selectNodeContents(label);
      return [label.id, range.getBoundingClientRect().width, label.getBoundingClientRect().width];
    }));
    for (const [id, textWidth, boxWidth] of captionWidths) {
      assert.ok(Math.abs(textWidth - boxWidth) <= 0.05 * boxWidth,
        `${id}: text ${textWidth} px wide in a box of ${boxWidth} px`);
    }
    const styles = await page.$$eval('#Label1, #Label6, #Button1, #OutsEdit', (elements) =>
      elements.map((element) => {
        const style = getComputedStyle(element);
        return [element.id, style.fontSize, style.fontWeight, style.color];
      }));
    assert.deepEqual(styles, [
      ['Label6', '16px', '700', 'rgb(255, 0, 0)'], ['Button1', '11px', '400', 'rgb(0, 0, 0)'],
      ['Label1', '13px', '700', 'rgb(0, 0, 0)'], ['OutsEdit', '11px', '400', 'rgb(0, 0, 0)'],
    ]);
  });

  it('starts with focus on the button and tabs in the window\'s order', async () => {
    await openDrawcalc();
    const focused = [await page.evaluate(() => document.activeElement.id)];
    for (let step = 1; step < tabOrder.length; step += 1) {
      await page.keyboard.press('Tab');
      focused.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(focused, tabOrder);
  });

  it('calculates on Enter and on Space at the button, not on Enter in a field', async () => {
    await openDrawcalc();
    await fillInputs(['10', '100', '6', '9']);
    const address = page.url();
    await page.focus('#OutsEdit');
    await page.keyboard.press('Enter');
    // A click that was going to happen would have shown by now: a calculation takes a few ms.
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.deepEqual(await resultTexts(), ['', '']);
    assert.equal(page.url(), address);
    assert.equal(await valueOf('OutsEdit'), '9');
    for (const key of ['Enter', ' ']) {
      await clearResults();
      await page.focus('#Button1');
      await page.keyboard.press(key);
      await waitUntil(page, `the results after the key "${key}"`,
        () => document.getElementById('FoldEvEdit').value !== '');
      assert.deepEqual(await resultTexts(), ['19.5652173913043', '-8.04347826086957'],
        `key "${key}"`);
    }
  });

  it('keeps the results read-only but focusable and selectable', async () => {
    await openDrawcalc();
    await fillInputs(['10', '100', '6', '9']);
    await page.click('#Button1');
    await waitUntil(page, 'the results', () => document.getElementById('CallEvEdit').value !== '');
    await page.focus('#CallEvEdit');
    await page.keyboard.type('7');
    await page.keyboard.press('Backspace');
    assert.equal(await valueOf('CallEvEdit'), '19.5652173913043');
    const selected = await page.$eval('#CallEvEdit', (field) => {
      field.select();
      return [document.activeElement.id, field.value.slice(field.selectionStart, field.selectionEnd)];
    });
    assert.deepEqual(selected, ['CallEvEdit', '19.5652173913043']);
  });
});

describe(`stealcalc page in ${browserName}`, () => {
  it('shows each report as the Linux terminal does, clears on one key, starts again', async () => {
    await openStealcalc();
    await waitForScreen(shownOnScreen(`${hintBlock}Max attempts: `), 'the first prompt');
    for (const cycle of cycles) {
      for (const line of cycle.lines) {
        await typeLine(line);
      }
      await waitUntil(page, `the key wait after ${cycle.name}`,
        () => document.documentElement.dataset.state === 'key');
      await waitForScreen(shownOnScreen(hintBlock + cycle.dialogue + cycle.report + pressEnter),
        cycle.name);
      await page.keyboard.press('x');
      await waitUntil(page, `the next cycle after ${cycle.name}`,
        () => document.documentElement.dataset.state === 'line');
      // The screen and its scrollback are cleared, and the key is not echoed.
      await waitForScreen(shownOnScreen(`${hintBlock}Max attempts: `),
        `the clear after ${cycle.name}`);
      assert.equal(await page.$$eval('.xterm-rows > div', (rows) => rows.length), 25);
    }
  });

  it('reads a pasted text of several lines as typed lines, and Backspace deletes', async () => {
    await openStealcalc();
    // A paste event as the browser gives it; Firefox keeps no data set by a script in a
    // DataTransfer, so the event carries the text itself.
    await page.$eval('.xterm-helper-textarea', (input, text) => {
      const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(paste, 'clipboardData',
        { value: { getData: (type) => (type === 'text/plain' ? text : '') } });
      input.dispatchEvent(paste);
    }, '10\n3\n7\n');
    await waitUntil(page, 'the key wait after the paste',
      () => document.documentElement.dataset.state === 'key');
    await waitForScreen(shownOnScreen(
      `${hintBlock}Max attempts: 10\n3\n7\nBet size + blinds: Reraise size: ${breakevenThenPlus}`
      + pressEnter), 'the pasted lines');
    await page.keyboard.press('Enter');
    await waitUntil(page, 'the next cycle', () => document.documentElement.dataset.state === 'line');
    await page.keyboard.type('19');
    await page.keyboard.press('Backspace');
    await typeLine('0 3 7');
    await waitForScreen(shownOnScreen(`${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}`
      + pressEnter), 'the line after Backspace');
  });

  it('takes text that comes without a key, as from a symbol panel or dictation', async () => {
    await openStealcalc();
    await page.$eval('.xterm-helper-textarea', (input) => {
      input.focus();
      document.execCommand('insertText', false, '10 3 7');
    });
    await page.keyboard.press('Enter');
    await waitForScreen(shownOnScreen(`${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}`
      + pressEnter), 'the report of the inserted text');
  });

  it('takes back from the screen what Backspace takes from the line', async () => {
    // What is typed, how many Backspaces follow, and what is typed then: the screen shows the
    // line as it ends, and the program reads it.
    const edits = [
      { name: 'a tab', typed: ['4 ', 'Tab'], erased: 1, then: '1 3' },
      { name: 'a wide character', typed: ['\u4e2da'], erased: 2, then: '4 1 3' },
      { name: 'a line wrapped onto the next row', typed: ['1'.repeat(70)], erased: 70,
        then: '4 1 3' },
    ];
    for (const edit of edits) {
      await openStealcalc();
      for (const keys of edit.typed) {
        await (keys === 'Tab' ? page.keyboard.press('Tab') : page.keyboard.type(keys));
      }
      for (let count = 0; count < edit.erased; count += 1) {
        await page.keyboard.press('Backspace');
      }
      await typeLine(edit.then);
      await waitForScreen(shownOnScreen(`${hintBlock}${oneLine('4 1 3')}${breakevenOfFour}`
        + pressEnter), edit.name);
    }
  });

  it('gives screen readers the terminal\'s text', async () => {
    await openStealcalc();
    await waitUntil(page, 'the prompt in the accessibility tree', () => (document
      .querySelector('.xterm-accessibility-tree')?.textContent ?? '').includes('Max attempts:'));
  });
});

describe(`accessibility in ${browserName}`, () => {
  it('finds no violation but the hint\'s own contrast', async () => {
    const pages = { '': [], 'stealcalc/': [], 'drawcalc/': [{ id: 'color-contrast', targets: ['#Label6'] }] };
    for (const [path, expected] of Object.entries(pages)) {
      await open(path);
      if (path === 'stealcalc/') {
        await waitUntil(page, 'the first prompt', () => document.documentElement.dataset.state === 'line');
      }
      assert.deepEqual(await axeViolations(), expected, `page /${path}`);
    }
  });

  it('names each field by its caption', async () => {
    await openDrawcalc();
    await page.evaluate(axeSource);
    const names = await page.evaluate((ids) => {
      window.axe.setup(document);
      try {
        return Object.fromEntries(ids.map((id) => [id,
          window.axe.commons.text.accessibleText(document.getElementById(id))]));
      } finally {
        window.axe.teardown();
      }
    }, Object.keys(captions));
    assert.deepEqual(names, captions);
  });
});

// Every control of the page inside the phone's screen, nothing to scroll sideways, and zoom
// left to the player.
async function checkPhoneLayout(phone, path, selector) {
  await open(path, phone);
  const layout = await page.evaluate((controlSelector, { width, height }) => ({
    scrollWidth: document.documentElement.scrollWidth,
    viewport: document.querySelector('meta[name=viewport]').content,
    outside: [...document.querySelectorAll(controlSelector)]
      .map((element) => [element.id || element.className, element.getBoundingClientRect()])
      .filter(([, box]) => box.left < 0 || box.top < 0 || box.right > width || box.bottom > height)
      .map(([name]) => name),
  }), selector, phone);
  const where = `/${path} at ${phone.width} px`;
  assert.ok(layout.scrollWidth <= phone.width, `${where} is ${layout.scrollWidth} px wide`);
  assert.deepEqual(layout.outside, [], where);
  assert.doesNotMatch(layout.viewport, /user-scalable|maximum-scale/, where);
}

describe(`a phone's screen in ${browserName}`, () => {
  it('shows every control on 375 and 320 px without sideways scrolling, zoom allowed', async () => {
    for (const width of [375, 320]) {
      for (const [path, selector] of [['', 'a'], ['drawcalc/', '.form > *'],
        ['stealcalc/', '.xterm-screen']]) {
        await checkPhoneLayout({ width, height: 667, isMobile: true, hasTouch: true }, path,
          selector);
      }
    }
  });
});

describe(`without the network in ${browserName}`, () => {
  it('still loads and calculates on both pages once the server is gone', async () => {
    await open('');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Opened once under the worker's control, the pages are in its cache.
    await open('');
    await waitUntil(page, 'the service worker\'s control',
      () => navigator.serviceWorker.controller !== null);
    await stopServer(server);
    await page.reload({ waitUntil: 'load' });
    assert.equal(await page.$eval('h1', (heading) => heading.textContent), 'pokercalcs');
    await openDrawcalc();
    await fillInputs(['10', '100', '6', '9']);
    await page.click('#Button1');
    await waitUntil(page, 'the results', () => document.getElementById('FoldEvEdit').value !== '');
    assert.deepEqual(await resultTexts(), ['19.5652173913043', '-8.04347826086957']);
    // The folder's address without its slash, as a player may type it.
    await openStealcalc('stealcalc');
    await typeLine('10 3 7');
    await waitForScreen(shownOnScreen(`${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}`
      + pressEnter), 'the report without the network');
  });
});

// The site as the next release would change it, in a copy: the start page and drawcalc's page
// script changed, and the worker's list of them, under another release name.
function makeNextRelease(folder) {
  const edit = (file, change) => writeFileSync(join(folder, file),
    change(readFileSync(join(folder, file), 'utf8')));
  edit('index.html', (text) => text.replace(/pokercalcs [0-9.]+,/, 'pokercalcs next,'));
  edit('drawcalc/drawcalc-page.js',
    (text) => `${text}\ndocument.documentElement.dataset.release = 'next';\n`);
  relist(folder, 'next');
}

// Opens the start page at address until its service worker controls it.
async function openUnderWorker(address) {
  await page.goto(address, { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  await waitUntil(page, 'the service worker\'s control',
    () => navigator.serviceWorker.controller !== null);
}

describe(`releases and copies of the site in ${browserName}`, () => {
  let work;
  before(() => {
    work = mkdtempSync(join(tmpdir(), 'pokercalcs-site-'));
  });
  after(() => rmSync(work, { recursive: true, force: true }));

  it('takes every file of the next release from the host, whatever the browser kept', async () => {
    const release = join(work, 'release');
    const next = join(work, 'next-release');
    cpSync(siteFolder, release, { recursive: true });
    cpSync(siteFolder, next, { recursive: true });
    makeNextRelease(next);
    // The host's folder, which the upload of the next release replaces.
    const hosted = join(work, 'hosted');
    symlinkSync(release, hosted);
    // As many hosts do for scripts: browsers may keep every file for a year.
    const host = await startServer(hosted, 'max-age=31536000');
    try {
      await openUnderWorker(host.address);
      rmSync(hosted);
      symlinkSync(next, hosted);
      // A visit finds the next worker, which takes over once it holds the release's files; the
      // old release's files go once no page uses them.
      await page.reload({ waitUntil: 'load' });
      await waitUntil(page, 'the next release\'s worker', async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return (await caches.keys()).some((name) => name.endsWith(' next'))
          && !registration.installing && !registration.waiting;
      });
      await page.reload({ waitUntil: 'load' });
      await waitUntil(page, 'the old release\'s files to go', async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0].endsWith(' next');
      });
      assert.match(await page.$eval('footer', (footer) => footer.textContent), /pokercalcs next,/);
      await page.goto(new URL('drawcalc/', host.address).href, { waitUntil: 'load' });
      await waitUntil(page, 'the calculation to load',
        () => document.documentElement.dataset.ready === 'true');
      assert.equal(await page.evaluate(() => document.documentElement.dataset.release), 'next',
        'drawcalc\'s page runs the old release\'s script');
    } finally {
      await stopServer(host);
    }
  });

  it('keeps the offline copy of one folder when another folder of the host has its own', async () => {
    const host = join(work, 'host');
    cpSync(siteFolder, join(host, 'a'), { recursive: true });
    cpSync(siteFolder, join(host, 'b'), { recursive: true });
    makeNextRelease(join(host, 'b'));
    const copies = await startServer(host);
    try {
      await openUnderWorker(new URL('a/', copies.address).href);
      await openUnderWorker(new URL('b/', copies.address).href);
    } finally {
      await stopServer(copies);
    }
    await page.goto(new URL('a/drawcalc/', copies.address).href, { waitUntil: 'load' });
    await waitUntil(page, 'the calculation to load without the network',
      () => document.documentElement.dataset.ready === 'true');
  });
});
