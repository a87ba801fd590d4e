/*
 * Pins down which texts TextToNumber accepts and what it returns for the rest. Each row pairs raw
 * bytes with the expected double, and one test function runs them all, comparing the value first
 * and the sign bit second. The rows fall into white space, signs and points, exponents, range
 * limits, and characters that end or spoil a number.
 */
#include "text_to_number.h"

#include <QTest>

#include <cfloat>
#include <cmath>

class TextToNumberTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheNumberTheTextStartsWith_data();
    void readsTheNumberTheTextStartsWith();
};

void TextToNumberTest::readsTheNumberTheTextStartsWith_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("number");

    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("white space only") << QByteArray(" \t\n") << 0.0;
    QTest::newRow("leading blanks skipped") << QByteArray("  7") << 7.0;
    QTest::newRow("every white space skipped") << QByteArray("\t\n\v\f\r 7") << 7.0;
    QTest::newRow("trailing word ignored") << QByteArray("7 word") << 7.0;
    QTest::newRow("word first") << QByteArray("word 7") << 0.0;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0;
    QTest::newRow("minus sign") << QByteArray("-7") << -7.0;
    QTest::newRow("no digit before point") << QByteArray(".5") << 0.5;
    QTest::newRow("no digit after point") << QByteArray("5.") << 5.0;
    QTest::newRow("point alone") << QByteArray(".") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("negative fraction") << QByteArray("-.5") << -0.5;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
    QTest::newRow("capital exponent with sign") << QByteArray("1E-2") << 0.01;
    // An exponent letter with no digits spoils the whole read: the stream fails, so the result is
    // 0 and not the 1 before the letter.
    QTest::newRow("exponent letter without digit") << QByteArray("1e") << 0.0;
    QTest::newRow("exponent sign without digit") << QByteArray("1e+") << 0.0;
    QTest::newRow("exponent without digit, then text") << QByteArray("1ex") << 0.0;
    QTest::newRow("too large") << QByteArray("1e400") << 0.0;
    QTest::newRow("too large, negative") << QByteArray("-1e400") << 0.0;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << DBL_MAX;
    QTest::newRow("underflows to zero") << QByteArray("1e-400") << 0.0;
    // The digit 1 stands after several zeros, so the mantissa scan has to pass them before it can
    // tell this underflow from a written zero. The minus sign is then dropped.
    QTest::newRow("negative underflows to zero") << QByteArray("-0.0001e-400") << 0.0;
    // Below the smallest normal double but not zero, so the underflow check, which looks at
    // results equal to 0.0, leaves it alone.
    QTest::newRow("subnormal") << QByteArray("1e-310") << 1e-310;
    QTest::newRow("zero with huge exponent") << QByteArray("0e-400") << 0.0;
    QTest::newRow("second point ends the number") << QByteArray("12.5.3") << 12.5;
    // The 5 belongs to no number here; a scan that went past the second point would take this for
    // an underflow and lose the sign.
    QTest::newRow("negative zero, then a second point") << QByteArray("-0.0.5") << -0.0;
    QTest::newRow("comma ends the number") << QByteArray("124,56") << 124.0;
    QTest::newRow("point as the hint shows") << QByteArray("124.56") << 124.56;
    QTest::newRow("no word for infinity") << QByteArray("inf") << 0.0;
    QTest::newRow("no word for not-a-number") << QByteArray("nan") << 0.0;
    QTest::newRow("no hexadecimal") << QByteArray("0x1A") << 0.0;
    QTest::newRow("8-bit character ends the number") << QByteArray("3\xc2\xbd") << 3.0;
}

void TextToNumberTest::readsTheNumberTheTextStartsWith()
{
    QFETCH(QByteArray, text);
    QFETCH(double, number);

    const double read = TextToNumber(text.toStdString());

    // Takes 0.0 and -0.0 as equal, which is why the sign needs its own comparison.
    QCOMPARE(read, number);
    // A failed read gives plain 0, never a negative zero.
    QCOMPARE(std::signbit(read), std::signbit(number));
}

QTEST_APPLESS_MAIN(TextToNumberTest)
#include "text_to_number_test.moc"
