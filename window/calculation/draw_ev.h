#pragma once

struct DrawEv {
    double callEv;
    double foldEv;
};

// The EV of calling and of folding a drawing hand; the hit chance is the outs over the unseen
// cards of a 52-card deck. Nothing is checked: 52 known cards give IEEE infinities or NaN.
DrawEv computeDrawEv(double moneyToCall, double winnings, double outs, double knownCards);
