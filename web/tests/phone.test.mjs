// The pages on a phone, as far as Chromium's emulation shows one: an Android keyboard's input
// into the stealcalc terminal (the DevTools protocol's input commands and the events such a
// keyboard sends), the terminal's text size and its cursor in view, and fields that a phone's
// browser does not zoom into.
//   node --test-reporter=spec phone.test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer, stopServer, waitUntil } from './browser.mjs';
import { controls, inputFields } from './drawcalc-form.mjs';
import {
  breakevenThenPlus, hintBlock, oneLine, pressEnter, screenOf, shownOnScreen,
} from './stealcalc-texts.mjs';

const [siteFolder] = process.argv.slice(2);
const androidChrome = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 '
  + '(KHTML, like Gecko) Chrome/131.0.0.0 Mobile Safari/537.36';
// A phone's screen, upright and on its side, and with an on-screen keyboard's share of the
// height gone.
const upright = { width: 390, height: 844 };
const phones = [
  { name: 'upright, 360 px', width: 360, height: 780 },
  { name: 'upright, 390 px', ...upright },
  { name: 'on its side', width: 844, height: 390 },
  { name: 'upright with its keyboard up', width: 390, height: 508 },
  { name: 'on its side with its keyboard up', width: 844, height: 190 },
];

let server;
let browser;
let page;
let session;

const pause = (milliseconds) => new Promise((resolve) => { setTimeout(resolve, milliseconds); });

async function emulatePhone({ width, height }) {
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: androidChrome,
  });
}

const dataset = () => page.evaluate(() => ({ ...document.documentElement.dataset }));

const screen = () => screenOf(page);

// The screen as the terminal of the page's size shows this text.
async function expectScreen(text, what) {
  const { columns, rows } = await dataset();
  const expected = shownOnScreen(text, Number(columns), Number(rows));
  try {
    await waitUntil(page, what, (wanted) => {
      const shown = [...document.querySelectorAll('.xterm-rows > div')]
        .map((div) => div.textContent.replace(/\s+$/, ''));
      while (shown.length > 0 && shown[shown.length - 1] === '') {
        shown.pop();
      }
      return shown.join('\n') === wanted;
    }, expected);
  } catch (error) {
    assert.equal(await screen(), expected, error.message);
  }
}

// Opens the stealcalc page and taps the terminal, as a player does to bring up the keyboard.
async function openStealcalcOnPhone() {
  await page.goto(new URL('stealcalc/', server.address).href, { waitUntil: 'load' });
  await waitUntil(page, 'the first prompt', () => document.documentElement.dataset.state === 'line');
  const box = await (await page.$('.xterm-screen')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + 20);
  assert.equal(await page.evaluate(() => document.activeElement.className),
    'xterm-helper-textarea');
}

// An on-screen keyboard's key: keyCode 229, whatever it types.
const keyOf229 = (type) => session.send('Input.dispatchKeyEvent',
  { type, windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified', code: '' });
// An input event that leaves the textarea as it was, as a keyboard's Backspace or Enter may.
const inputEvent = (inputType) => page.$eval('.xterm-helper-textarea', (textarea, type) => {
  textarea.dispatchEvent(new InputEvent('input', { inputType: type, bubbles: true }));
}, inputType);

// The ways an Android keyboard delivers text, Backspace and Enter.
async function keyThen(delay, action) {
  await keyOf229('rawKeyDown');
  if (delay > 0) {
    await pause(delay);
  }
  await action();
  await keyOf229('keyUp');
}
const keyboards = [
  {
    name: 'words composed, then committed at once',
    // Each word grows in the composition, one character too many taken back, then committed.
    async text(text) {
      for (const word of text.split(/( )/).filter((part) => part !== '')) {
        if (word === ' ') {
          await session.send('Input.insertText', { text: ' ' });
          continue;
        }
        for (const shown of [...[...word].map((_, end) => word.slice(0, end + 1)), `${word}x`,
          word]) {
          await session.send('Input.imeSetComposition',
            { text: shown, selectionStart: shown.length, selectionEnd: shown.length });
        }
        await session.send('Input.insertText', { text: word });
      }
    },
    backspace: () => keyThen(0, () => inputEvent('deleteContentBackward')),
    enter: () => keyThen(0, () => inputEvent('insertLineBreak')),
  },
  {
    name: 'text inserted without a key',
    text: async (text) => {
      for (const character of text) {
        await session.send('Input.insertText', { text: character });
      }
    },
    backspace: () => inputEvent('deleteContentBackward'),
    enter: () => inputEvent('insertLineBreak'),
  },
  ...[0, 10, 30, 100].map((delay) => ({
    name: `keys of keyCode 229, their input ${delay} ms later`,
    text: async (text) => {
      for (const character of text) {
        await keyThen(delay, () => session.send('Input.insertText', { text: character }));
      }
    },
    backspace: () => keyThen(delay, () => inputEvent('deleteContentBackward')),
    enter: () => keyThen(delay, () => inputEvent('insertLineBreak')),
  })),
];

const reportOf1037 = `${hintBlock}${oneLine('10 3 7')}${breakevenThenPlus}${pressEnter}`;

// "109", Backspace, " 3 7", Enter: the program reads 10 3 7.
async function typeTenThreeSeven(keyboard, what) {
  const before = Number((await dataset()).waits);
  await keyboard.text('109');
  await keyboard.backspace();
  await keyboard.text(' 3 7');
  await keyboard.enter();
  await waitUntil(page, `the key wait after ${what}`, (count) => {
    const state = document.documentElement.dataset;
    return state.state === 'key' && Number(state.waits) > count;
  }, before);
  await expectScreen(reportOf1037, what);
}

before(async () => {
  server = await startServer(siteFolder);
  browser = await launchBrowser('chromium');
  page = await browser.newPage();
  session = await page.createCDPSession();
});

after(async () => {
  await browser?.close();
  if (server) {
    await stopServer(server);
  }
});

describe('an on-screen keyboard in the stealcalc terminal', () => {
  const repetitions = 10;
  for (const keyboard of keyboards) {
    it(`gives the typed line, first and later calculations: ${keyboard.name}`, async () => {
      await emulatePhone(upright);
      for (let repetition = 1; repetition <= repetitions; repetition += 1) {
        await openStealcalcOnPhone();
        await typeTenThreeSeven(keyboard, `the first calculation, time ${repetition}`);
        // The key wait takes one tap of the keyboard, and nothing of it reaches the next line.
        await keyboard.text('x');
        await waitUntil(page, 'the next calculation',
          () => document.documentElement.dataset.state === 'line');
        await expectScreen(`${hintBlock}Max attempts: `, `the clear, time ${repetition}`);
        await typeTenThreeSeven(keyboard, `the later calculation, time ${repetition}`);
      }
    });
  }
});

// Where the cursor's row and the terminal are, and how large its text is.
const terminalPlace = () => page.evaluate(() => {
  const viewport = window.visualViewport;
  const shown = { top: viewport.offsetTop, bottom: viewport.offsetTop + viewport.height };
  const screenBox = document.querySelector('.xterm-screen').getBoundingClientRect();
  const rows = [...document.querySelectorAll('.xterm-rows > div')];
  const cursor = document.querySelector('.xterm-rows .xterm-cursor').parentElement;
  const lastWritten = rows.findLast((row) => row.textContent.trim() !== '');
  const cursorBox = cursor.getBoundingClientRect();
  const lastBox = lastWritten.getBoundingClientRect();
  return {
    shown,
    fontSize: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
    screen: { top: screenBox.top, bottom: screenBox.bottom, right: screenBox.right },
    rowHeight: screenBox.height / rows.length,
    cursor: { top: cursorBox.top, bottom: cursorBox.bottom },
    last: { top: lastBox.top, bottom: lastBox.bottom, text: lastWritten.textContent.trim() },
    pageWidth: document.documentElement.scrollWidth,
  };
});

// The cursor's row and the last row written (its text given) are in view.
function checkPlace(place, phone, lastText) {
  const where = `${phone.name} (${phone.width} x ${phone.height})`;
  if (phone.width >= 360) {
    assert.ok(place.fontSize >= 12, `${where}: text of ${place.fontSize} px`);
  }
  assert.ok(place.pageWidth <= phone.width, `${where}: ${place.pageWidth} px wide`);
  assert.equal(place.last.text, lastText, `${where}: the last row written`);
  for (const [name, row] of [['the cursor\'s row', place.cursor], ['the last row', place.last]]) {
    assert.ok(row.top >= place.shown.top - 0.5 && row.bottom <= place.shown.bottom + 0.5,
      `${where}: ${name} at ${row.top}..${row.bottom}, `
      + `the screen shows ${place.shown.top}..${place.shown.bottom}`);
  }
  // The terminal fills the screen's height, less than a row left over below it.
  assert.ok(place.screen.bottom <= place.shown.bottom + 0.5
    && place.shown.bottom - place.screen.bottom < place.rowHeight + 8,
  `${where}: the terminal ends at ${place.screen.bottom}, the screen at ${place.shown.bottom}`);
}

describe('the stealcalc terminal on a phone\'s screen', () => {
  it('is legible, fills the screen and keeps the cursor in view after a report', async () => {
    for (const phone of phones) {
      await emulatePhone(phone);
      await openStealcalcOnPhone();
      await keyboards[1].text('10 3 7');
      await keyboards[1].enter();
      await waitUntil(page, 'the key wait', () => document.documentElement.dataset.state === 'key');
      await expectScreen(reportOf1037, phone.name);
      checkPlace(await terminalPlace(), phone, 'Press enter for a new calculation');
    }
  });

  it('keeps the cursor in view when the keyboard comes up and when the phone turns', async () => {
    await emulatePhone(upright);
    await openStealcalcOnPhone();
    await keyboards[1].text('10 3 7');
    await keyboards[1].enter();
    await waitUntil(page, 'the key wait', () => document.documentElement.dataset.state === 'key');
    await keyboards[1].text('x');
    await waitUntil(page, 'the next calculation',
      () => document.documentElement.dataset.state === 'line');
    await keyboards[1].text('4 1');
    for (const phone of phones.slice(2).concat([upright])) {
      await emulatePhone(phone);
      // The terminal has its new rows and fills the new height (checked below).
      await waitUntil(page, `the terminal's new size on ${phone.name ?? 'upright'}`, () => {
        const rows = document.querySelectorAll('.xterm-rows > div').length;
        const box = document.querySelector('.xterm-screen').getBoundingClientRect();
        const shownBottom = window.visualViewport.offsetTop + window.visualViewport.height;
        return rows === Number(document.documentElement.dataset.rows)
          && box.bottom <= shownBottom + 0.5 && shownBottom - box.bottom < box.height / rows + 8;
      }).catch(() => {});
      checkPlace(await terminalPlace(), { name: 'upright', ...phone }, 'Max attempts: 4 1');
    }
  });

  it('keeps the desktop\'s 80 columns and 25 rows on a wide screen with a mouse', async () => {
    await page.emulate({ viewport: { width: 1024, height: 768 }, userAgent: '' });
    await page.goto(new URL('stealcalc/', server.address).href, { waitUntil: 'load' });
    await waitUntil(page, 'the first prompt', () => document.documentElement.dataset.state === 'line');
    const { columns, rows } = await dataset();
    assert.deepEqual([columns, rows], ['80', '25']);
    assert.equal(await page.$eval('.xterm-rows', (element) => getComputedStyle(element).fontSize),
      '15px');
  });
});

describe('fields a phone\'s browser does not zoom into', () => {
  it('has 16 px text in every field typed into, the form keeping its boxes', async () => {
    // 390 px: the form as on the desktop; 320 px: the form drawn smaller (zoomed out).
    for (const [width, zoom] of [[390, 1], [320, 0.85]]) {
      await emulatePhone({ width, height: 700 });
      await page.goto(new URL('drawcalc/', server.address).href, { waitUntil: 'load' });
      // The text's size as drawn, for the zoom on focus (the form's zoom counts), and as it
      // looks (the field's scale too), to two places.
      const fields = await page.$$eval(inputFields.map((id) => `#${id}`).join(', '),
        (elements) => elements.map((element) => {
          const style = getComputedStyle(element);
          const formZoom = Number(getComputedStyle(element.parentElement).zoom);
          const size = parseFloat(style.fontSize) * formZoom;
          const round = (value) => Math.round(value * 100) / 100;
          return [element.id, round(size), round(size * new DOMMatrix(style.transform).a)];
        }));
      assert.deepEqual(fields, inputFields.map((id) => [id, 16, Math.round(1100 * zoom) / 100]),
        `${width} px`);
      for (const [id, ...expected] of controls) {
        const box = await page.$eval(`#${id}`, (element) => {
          const rect = element.getBoundingClientRect();
          return [rect.left, rect.top, rect.width, rect.height];
        });
        box.forEach((value, index) => assert.ok(Math.abs(value - expected[index] * zoom) <= 1,
          `${id} at ${width} px: [${box}] is not [${expected}] x ${zoom}`));
      }
    }
    await emulatePhone(upright);
    await openStealcalcOnPhone();
    assert.equal(await page.$eval('.xterm-helper-textarea',
      (textarea) => getComputedStyle(textarea).fontSize), '16px');
  });
});
