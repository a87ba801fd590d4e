// What the stealcalc terminal shows: the console's texts and the cycles typed into it.

// What a terminal of 25 rows (or of the rows and columns given) shows after this text has been
// written to it, in the same form: a line longer than a row goes on in the next.
export function shownOnScreen(text, columns = 80, rowCount = 25) {
  const wrapped = text.split('\n').flatMap((line) => Array.from(
    { length: Math.max(1, Math.ceil(line.length / columns)) },
    (_, row) => line.slice(row * columns, (row + 1) * columns)));
  const rows = wrapped.slice(-rowCount).map((row) => row.replace(/\s+$/, ''));
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
}

// The terminal's screen as the page shows it, in the same form: its rows without trailing
// blanks, and without the empty rows below the last written one.
export async function screenOf(page) {
  const rows = await page.$$eval('.xterm-rows > div',
    (divs) => divs.map((div) => div.textContent.replace(/\s+$/, '')));
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
}

// The console's texts, as its pipe tests build them.
export const hintBlock = '[HINT: Calculated on a amount of 50 attempts you need 76.3636% fold equity\n'
  + 'Calculated on a amount of 8000000 attempts you need 75% fold equity.]\n\n'
  + 'So any2 would be profitable vs. 75% 3bet fold equity.\n';
export const pressEnter = 'Press enter for a new calculation\n';
const breakevenBlock = (attempt, maxAttempts, plusEv, minusEv, foldEquity) => `
Breakeven after ${attempt} of ${maxAttempts} attempts
+EV: ${plusEv}
-EV: ${minusEv}
Necessary fold equity: ${foldEquity}%
`;
const plusEvBlock = (attempt, maxAttempts, plusEv, minusEv, foldEquity) => `
${'~'.repeat(80)}
Plus EV after ${attempt} of ${maxAttempts} attempts
+EV: ${plusEv}
-EV: ${minusEv}
Necessary fold equity: ${foldEquity}%


`;
export const breakevenThenPlus = breakevenBlock(7, 10, 21, 21, 70) + plusEvBlock(8, 10, 24, 14, 80);
export const breakevenOfFour = breakevenBlock(3, 4, 3, 3, 75);
const tenZeroBreakevens = Array.from({ length: 10 },
  (_, count) => breakevenBlock(count, 10, 0, 0, count * 10)).join('');
export const oneLine = (answers) => `Max attempts: ${answers}\nBet size + blinds: Reraise size: `;

// One cycle after another on the same page: the lines typed, the dialogue that the terminal
// shows between the hint and the report (prompts and echoed answers), and the report.
export const cycles = [
  { name: 'breakeven then plus EV', lines: ['10 3 7'], dialogue: oneLine('10 3 7'),
    report: breakevenThenPlus },
  { name: 'one answer per line', lines: ['4', '1', '3'],
    dialogue: 'Max attempts: 4\nBet size + blinds: 1\nReraise size: 3\n', report: breakevenOfFour },
  { name: 'rest of the line is dropped', lines: ['10 3 7 5'], dialogue: oneLine('10 3 7 5'),
    report: breakevenThenPlus },
  { name: 'the dropped rest answers nothing', lines: ['4 1 3'], dialogue: oneLine('4 1 3'),
    report: breakevenOfFour },
  { name: 'failed read leaves the rest at zero', lines: ['10 5e 3'], dialogue: oneLine('10 5e 3'),
    report: tenZeroBreakevens },
  { name: 'failed read, no report', lines: ['abc 1 2'], dialogue: oneLine('abc 1 2'), report: '' },
  { name: 'failed read cleared for the next cycle', lines: ['10 3 7'], dialogue: oneLine('10 3 7'),
    report: breakevenThenPlus },
  { name: 'number then letter', lines: ['10x 3 7'], dialogue: oneLine('10x 3 7'),
    report: tenZeroBreakevens },
];
