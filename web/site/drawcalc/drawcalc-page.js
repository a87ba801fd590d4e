// Wires the form to the calculation in WebAssembly: the four texts go in as typed, the two
// result texts come back as the desktop window shows them.
import createDrawcalcModule from './drawcalc.js';
import { cannotStart, reportUncaught, started } from '../page-start.js';
import '../register-service-worker.js';

const field = (id) => document.getElementById(id);

async function loadCalculation() {
  const module = await createDrawcalcModule();
  const calculate = module.cwrap('drawcalc_calculate', 'string',
    ['number', 'number', 'number', 'number']);
  // Texts go through the module's heap, not its stack, which a long pasted text would overflow.
  const toHeap = (text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    return pointer;
  };
  return (texts) => {
    const pointers = texts.map(toHeap);
    try {
      return calculate(...pointers).split('\n');
    } finally {
      pointers.forEach((pointer) => module._free(pointer));
    }
  };
}

const calculation = loadCalculation();
reportUncaught('drawcalc');
calculation.then(
  () => {
    started();
    document.documentElement.dataset.ready = 'true';
  },
  (error) => cannotStart('drawcalc', `the calculation did not load: ${error}`));

// A button click: Enter and Space on the focused button click it too.
field('Button1').addEventListener('click', async () => {
  const calculate = await calculation;
  const [callEv, foldEv] = calculate(['MoneyToCallEdit', 'WinningsEdit', 'KnownCardsEdit',
    'OutsEdit'].map((id) => field(id).value));
  field('CallEvEdit').value = callEv;
  field('FoldEvEdit').value = foldEv;
});
