#include "Unit1.h"

#include "draw_ev.h"
#include "float_to_str.h"
#include "text_to_number.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *owner)
    : QWidget(owner)
{
    setupUi(this);
    // A caption is as wide as its text in the font actually found, so no fallback font cuts it off.
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();
    // The form does not store a top-level position.
    move(0, 0);
}

void TForm1::Button1Click()
{
    // Outs are read before known cards, though they stand below them.
    const double moneyToCall = TextToNumber(MoneyToCallEdit->text().toStdString());
    const double winnings = TextToNumber(WinningsEdit->text().toStdString());
    const double outs = TextToNumber(OutsEdit->text().toStdString());
    const double knownCards = TextToNumber(KnownCardsEdit->text().toStdString());

    const DrawEv ev = computeDrawEv(moneyToCall, winnings, outs, knownCards);
    CallEvEdit->setText(QString::fromStdString(FloatToStr(ev.callEv)));
    FoldEvEdit->setText(QString::fromStdString(FloatToStr(ev.foldEv)));
}
