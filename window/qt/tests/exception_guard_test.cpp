/*
 * Checks runGuarded under Qt Test with a program that ends normally and with two that throw. The
 * slot ending in _data fills a table, and Qt Test runs the slot of the same name once for each of
 * its rows.
 */
#include "exception_guard.h"

#include <QTest>

#include <optional>
#include <stdexcept>

class ExceptionGuardTest : public QObject {
    Q_OBJECT

private slots:
    void normalEndExitsWithZeroAndShowsNothing();
    void failureIsShownAndExitsWithOne_data();
    void failureIsShownAndExitsWithOne();
};

void ExceptionGuardTest::normalEndExitsWithZeroAndShowsNothing()
{
    bool ran = false;
    // Stays without a value unless showError is called, even with an empty message.
    std::optional<std::string> shown;

    const int exitCode
        = runGuarded([&] { ran = true; }, [&](const std::string &message) { shown = message; });

    QVERIFY(ran);
    QCOMPARE(exitCode, 0);
    QVERIFY(!shown.has_value());
}

void ExceptionGuardTest::failureIsShownAndExitsWithOne_data()
{
    // The column type must be the one that QFETCH names, so the rows wrap their lambdas in
    // std::function<void()>; a bare lambda has a type of its own.
    QTest::addColumn<std::function<void()>>("program");
    QTest::addColumn<QString>("message");

    QTest::newRow("standard exception shows its message") << std::function<void()>(
        [] { throw std::runtime_error("out of memory"); }) << "out of memory";
    QTest::newRow("anything else shows an empty message")
        << std::function<void()>([] { throw 42; }) << "";
}

void ExceptionGuardTest::failureIsShownAndExitsWithOne()
{
    QFETCH(std::function<void()>, program);
    QFETCH(QString, message);
    // Needed for the row with the empty message, where shown would match without a call.
    int shownCount = 0;
    std::string shown;

    const int exitCode = runGuarded(program, [&](const std::string &text) {
        ++shownCount;
        shown = text;
    });

    QCOMPARE(exitCode, 1);
    QCOMPARE(shownCount, 1);
    QCOMPARE(QString::fromStdString(shown), message);
}

// Runs without an application object, which runGuarded does not need.
QTEST_APPLESS_MAIN(ExceptionGuardTest)
#include "exception_guard_test.moc"
