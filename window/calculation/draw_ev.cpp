/*
 * Weighs the winnings by the hit chance and the money to call by the miss chance.
 */
#include "draw_ev.h"

DrawEv computeDrawEv(double moneyToCall, double winnings, double outs, double knownCards)
{
    const double hitChance = outs / (52.0 - knownCards);
    const double callEv = hitChance * winnings;
    // No money to call gives -0.0 at hit chances below 1.
    const double foldEv = (moneyToCall * -1.0) * (1.0 - hitChance);
    return {.callEv = callEv, .foldEv = foldEv};
}
