// The drawcalc window as every shell shows it: its controls' boxes, tab order and captions,
// and the typed calculations that the desktop window tests share.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

// The rows that the window tests of every desktop shell share.
export function typedCalculations() {
  const header = readFileSync(new URL('../../window/common/tests/typed_calculations.h',
    import.meta.url), 'utf8');
  const rows = [...header.matchAll(/TypedCalculation\s*\{([^}]*)\}/g)]
    .map((row) => [...row[1].matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((text) => text[1]))
    .filter((texts) => texts.length === 7);
  assert.ok(rows.length > 0, 'no rows found in typed_calculations.h');
  return rows.map(([name, moneyToCall, winnings, knownCards, outs, callEv, foldEv]) => ({
    name, moneyToCall, winnings, knownCards, outs, callEv, foldEv,
  }));
}

export const inputFields = ['MoneyToCallEdit', 'WinningsEdit', 'KnownCardsEdit', 'OutsEdit'];
export const resultFields = ['CallEvEdit', 'FoldEvEdit'];

// The window's controls: Left, Top, Width, Height, in the window's tab order where they take
// focus.
export const controls = [
  ['Button1', 195, 296, 75, 25], ['MoneyToCallEdit', 195, 64, 137, 21],
  ['WinningsEdit', 195, 91, 137, 21], ['KnownCardsEdit', 195, 127, 137, 21],
  ['OutsEdit', 195, 162, 137, 21], ['CallEvEdit', 195, 207, 137, 21],
  ['FoldEvEdit', 195, 239, 137, 21], ['Label1', 8, 65, 89, 16], ['Label2', 8, 96, 181, 16],
  ['Label3', 8, 163, 62, 16], ['Label4', 8, 208, 49, 16], ['Label5', 8, 239, 52, 16],
  ['Label6', 8, 8, 343, 19], ['Label7', 8, 128, 153, 16],
];
export const tabOrder = controls.slice(0, 7).map(([id]) => id);
export const captions = {
  MoneyToCallEdit: 'Money to call:', WinningsEdit: 'Money to win after your call:',
  KnownCardsEdit: 'Amount of known cards:', OutsEdit: 'Your outs:', CallEvEdit: 'Call EV:',
  FoldEvEdit: 'Fold EV:',
};
