// The window's calculation for the browser page: the four field texts go in as typed, the two
// result texts come out as the desktop window shows them.
#include <emscripten.h>
#include <string>

#include "draw_ev.h"
#include "float_to_str.h"
#include "text_to_number.h"

// "callEv\nfoldEv", valid until the next call. The texts are UTF-8, as the window hands its
// fields' texts to TextToNumber.
extern "C" EMSCRIPTEN_KEEPALIVE const char *drawcalc_calculate(
    const char *moneyToCall, const char *winnings, const char *knownCards, const char *outs)
{
    // Outs are read before known cards, as the window's click reads them.
    const double moneyToCallValue = TextToNumber(moneyToCall);
    const double winningsValue = TextToNumber(winnings);
    const double outsValue = TextToNumber(outs);
    const double knownCardsValue = TextToNumber(knownCards);

    const DrawEv ev = computeDrawEv(moneyToCallValue, winningsValue, outsValue, knownCardsValue);
    static std::string results;
    results = FloatToStr(ev.callEv) + '\n' + FloatToStr(ev.foldEv);
    return results.c_str();
}
