#include "Unit1.h"

#include "draw_ev.h"
#include "enter_presses_button.h"
#include "float_to_str.h"
#include "result_field.h"
#include "text_to_number.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringLiteral>
#include <QWidget>

TForm1 *Form1 = nullptr;

namespace {

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : QWidget(owner)
{
    // Fonts in pixels, which the form's font properties cannot hold (they hold points). Plain
    // fonts rather than a style sheet: that would put every control under a slower style. The
    // window font comes first, so that no edit lays out its text in another font before.
    setFont(pixelFont(QStringLiteral("Tahoma"), 11, false));
    setupUi(this);
    for (QLabel *label : findChildren<QLabel *>()) {
        label->setFont(pixelFont(QStringLiteral("Arial"), label == Label6 ? 16 : 13, true));
        // A caption is as wide as its text in the font actually found, so no fallback font cuts
        // it off.
        label->adjustSize();
    }
    letEnterPressButton(Button1);
    keepResultText(CallEvEdit);
    keepResultText(FoldEvEdit);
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
    showResult(CallEvEdit, QString::fromStdString(FloatToStr(ev.callEv)));
    showResult(FoldEvEdit, QString::fromStdString(FloatToStr(ev.foldEv)));
}
