/*
 * Checks that FloatToStr writes a double with at most 15 significant digits and that neither it
 * nor TextToNumber follows the process locale. The first test runs once per row of its data
 * function, handing over a value and the exact text expected. The second switches both the C and
 * the C++ global locale to German, converts in each direction and compares after switching back.
 */
#include "float_to_str.h"
#include "text_to_number.h"

#include <QTest>

#include <clocale>
#include <limits>
#include <locale>

class FloatToStrTest : public QObject {
    Q_OBJECT

private slots:
    void writesUpTo15SignificantDigits_data();
    void writesUpTo15SignificantDigits();
    void keepsThePointInACommaLocale();
};

void FloatToStrTest::writesUpTo15SignificantDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("call EV of the example") << 9.0 / 46.0 * 100.0 << "19.5652173913043";
    // Ten lost times the chance of missing: -10 * 37/46 = -8.04347826086957, cut to 15 significant
    // digits.
    QTest::newRow("fold EV of the example")
        << (10.0 * -1.0) * (1.0 - 9.0 / 46.0) << "-8.04347826086957";
    QTest::newRow("whole number") << 200.0 << "200";
    QTest::newRow("fraction") << 0.5 << "0.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("large gets an exponent") << 1e20 << "1e+20";
    QTest::newRow("small gets an exponent") << 1e-5 << "1e-05";
    QTest::newRow("15 digits stay positional") << 123456789012345.0 << "123456789012345";
    // The sixteenth digit, 6, rounds the fifteenth up from 5 to 6, and the exponent form starts
    // here.
    QTest::newRow("16 digits are rounded") << 1234567890123456.0 << "1.23456789012346e+15";
    QTest::newRow("infinity") << infinity << "INF";
    QTest::newRow("negative infinity") << -infinity << "-INF";
    QTest::newRow("not a number") << notANumber << "NAN";
    QTest::newRow("negative not a number") << -notANumber << "NAN";
}

void FloatToStrTest::writesUpTo15SignificantDigits()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(FloatToStr(value)), text);
}

// The test's environment provides a German locale, whose decimal point is a comma.
void FloatToStrTest::keepsThePointInACommaLocale()
{
    QVERIFY(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr);
    QCOMPARE(*std::localeconv()->decimal_point, ',');
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));

    const std::string written = FloatToStr(-8.5);
    const double read = TextToNumber("124.56");

    // Restored before the comparisons, because a failing QCOMPARE returns from the function at
    // once.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    QCOMPARE(written, std::string("-8.5"));
    QCOMPARE(read, 124.56);
}

QTEST_APPLESS_MAIN(FloatToStrTest)
#include "float_to_str_test.moc"
