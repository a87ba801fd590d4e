/*
 * Drives the real window through Qt Test: its look, its accessibility relations, its focus order
 * and the way from typed text through the button to the result fields. The tests build a form of
 * their own, so no text or focus carries over between rows. Slots ending in _data supply rows for
 * the slot of the same name, with values in the order of the columns. Tests that depend on focus
 * first wait until the window is active, and the one that depends on painting waits until it is
 * exposed.
 */
#include "Unit1.h"
#include "result_field.h"
#include "typed_calculations.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace {

// Looks a control up by its object name, whatever its class; the result is null when the form has
// no such control.
QWidget *control(TForm1 &form, const QString &name)
{
    return form.findChild<QWidget *>(name);
}

} // namespace

// Qt Test finds the tests as private slots through the meta-object, which is why the moc file is
// included at the end. init() is not a test: it runs before each test row.
class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void windowHasTitleAndClientSize();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void hintIsRed();
    void editsAreNamedAndLabelledByTheirCaption_data();
    void editsAreNamedAndLabelledByTheirCaption();
    void resultEditsRefuseTypingButTakeFocus_data();
    void resultEditsRefuseTypingButTakeFocus();
    void focusStartsOnButtonAndTabFollowsTheRows();
    void clickFillsTheResults_data();
    void clickFillsTheResults();
    void enterCalculatesOnlyOnTheButton_data();
    void enterCalculatesOnlyOnTheButton();
    void resultsShowTheirFirstCharacter_data();
    void resultsShowTheirFirstCharacter();
    void longTextsAreKeptWhole();
};

// Repeated for each test row because Qt Test drops the patterns when a test function ends. The
// form's constructor makes the connections, so a broken one fails a test as soon as that test
// builds its form.
void FormTest::init()
{
    // A slot or signal name that the form's connection cannot find is only a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
}

void FormTest::windowHasTitleAndClientSize()
{
    TForm1 form;
    // This test does not show the form, so polishing, which otherwise comes with showing, is asked
    // for here.
    form.ensurePolished();

    QCOMPARE(form.windowTitle(), QStringLiteral("Vell EV calculator"));
    QCOMPARE(form.size(), QSize(375, 342));
    QCOMPARE(form.font().family(), QStringLiteral("Tahoma"));
    // A font set in points reports -1 here, so this also proves that the size was set in pixels.
    QCOMPARE(form.font().pixelSize(), 11);
}

void FormTest::controlsStandAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    const QString arial = QStringLiteral("Arial");
    const QString tahoma = QStringLiteral("Tahoma");
    // A label's width and height are those of its text; only its corner is fixed.
    QTest::newRow("Label1") << "Label1" << QRect(8, 65, 89, 16) << "Money to call:" << arial << 13
                            << true;
    QTest::newRow("Label2") << "Label2" << QRect(8, 96, 181, 16)
                            << "Money to win after your call:" << arial << 13 << true;
    QTest::newRow("Label3") << "Label3" << QRect(8, 163, 62, 16) << "Your outs:" << arial << 13
                            << true;
    QTest::newRow("Label4") << "Label4" << QRect(8, 208, 49, 16) << "Call EV:" << arial << 13
                            << true;
    QTest::newRow("Label5") << "Label5" << QRect(8, 239, 52, 16) << "Fold EV:" << arial << 13
                            << true;
    // The one label at 16 pixels; the form's constructor gives the others 13.
    QTest::newRow("Label6") << "Label6" << QRect(8, 8, 343, 19)
                            << "Input a . instead of a comma example:  124.56" << arial << 16
                            << true;
    QTest::newRow("Label7") << "Label7" << QRect(8, 128, 153, 16)
                            << "Amount of known cards:" << arial << 13 << true;
    QTest::newRow("Button1") << "Button1" << QRect(195, 296, 75, 25) << "Calculated" << tahoma << 11
                             << false;
    QTest::newRow("MoneyToCallEdit")
        << "MoneyToCallEdit" << QRect(195, 64, 137, 21) << "" << tahoma << 11 << false;
    QTest::newRow("WinningsEdit") << "WinningsEdit" << QRect(195, 91, 137, 21) << "" << tahoma << 11
                                  << false;
    QTest::newRow("KnownCardsEdit")
        << "KnownCardsEdit" << QRect(195, 127, 137, 21) << "" << tahoma << 11 << false;
    QTest::newRow("OutsEdit") << "OutsEdit" << QRect(195, 162, 137, 21) << "" << tahoma << 11
                              << false;
    QTest::newRow("CallEvEdit") << "CallEvEdit" << QRect(195, 207, 137, 21) << "" << tahoma << 11
                                << false;
    QTest::newRow("FoldEvEdit") << "FoldEvEdit" << QRect(195, 239, 137, 21) << "" << tahoma << 11
                                << false;
}

// Checks one control per row: text and font first, then its place, and last that resizing the
// window does not move it.
void FormTest::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    TForm1 form;
    form.show();
    QWidget *widget = control(form, name);
    // Stops the row when the name is unknown, before the pointer is used.
    QVERIFY(widget);

    // Labels, buttons and line edits all have a text property, so one line serves the three
    // classes without a cast.
    QCOMPARE(widget->property("text").toString(), text);
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);

    const auto *label = qobject_cast<QLabel *>(widget);
    // The constructor sizes labels to the font that was found, so a system without Arial may give
    // Label1 another width than 89. Its corner must still be (8, 65); for the other controls the
    // whole rectangle counts.
    const QRect expected = label ? QRect(geometry.topLeft(), label->sizeHint()) : geometry;
    QCOMPARE(widget->geometry(), expected);
    if (label) {
        // With word wrap the size hint could describe several lines, and the width check below
        // would no longer fit.
        QVERIFY(!label->wordWrap());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
    }

    // No layout: the controls ignore a resize of the window.
    form.resize(600, 500);
    QCOMPARE(widget->geometry(), expected);
    // Narrower than the left edge of the edits at 195, so a control that followed the window would
    // have to move or shrink.
    form.resize(150, 100);
    QCOMPARE(widget->geometry(), expected);
}

// Label1 serves as the counter-check: it must keep the window's ordinary text colour, so the red
// cannot come from a palette common to the labels.
void FormTest::hintIsRed()
{
    TForm1 form;
    form.show();

    QCOMPARE(form.Label6->palette().color(form.Label6->foregroundRole()), QColor(255, 0, 0));
    QCOMPARE(form.Label1->palette().color(form.Label1->foregroundRole()),
        form.palette().color(QPalette::WindowText));
}

void FormTest::editsAreNamedAndLabelledByTheirCaption_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");

    QTest::newRow("money to call") << "MoneyToCallEdit"
                                   << "Label1";
    QTest::newRow("money to win") << "WinningsEdit"
                                  << "Label2";
    // Label numbers do not follow the rows on the form: the known cards belong to Label7 and the
    // outs below them to Label3.
    QTest::newRow("known cards") << "KnownCardsEdit"
                                 << "Label7";
    QTest::newRow("outs") << "OutsEdit"
                          << "Label3";
    QTest::newRow("call EV") << "CallEvEdit"
                             << "Label4";
    QTest::newRow("fold EV") << "FoldEvEdit"
                             << "Label5";
}

// Checks the same link three ways: by the accessible name, by the label's buddy and by the
// relation that assistive technology reads.
void FormTest::editsAreNamedAndLabelledByTheirCaption()
{
    QFETCH(QString, edit);
    QFETCH(QString, label);
    TForm1 form;
    auto *caption = form.findChild<QLabel *>(label);
    QWidget *field = control(form, edit);

    QCOMPARE(field->accessibleName(), caption->text().chopped(1)); // without the colon
    QCOMPARE(caption->buddy(), field);
    // The buddy is what a screen reader sees as the "labelled by" relation.
    const auto relations
        = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    // A second label with the same buddy would add a relation and fail here.
    QCOMPARE(relations.size(), 1);
    // A relation is a pair of the other object's interface and the kind of relation; the first
    // part leads back to the label.
    QCOMPARE(relations.first().first->object(), caption);
}

void FormTest::resultEditsRefuseTypingButTakeFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("money to call") << "MoneyToCallEdit" << false;
    QTest::newRow("money to win") << "WinningsEdit" << false;
    QTest::newRow("known cards") << "KnownCardsEdit" << false;
    QTest::newRow("outs") << "OutsEdit" << false;
    QTest::newRow("call EV") << "CallEvEdit" << true;
    QTest::newRow("fold EV") << "FoldEvEdit" << true;
}

void FormTest::resultEditsRefuseTypingButTakeFocus()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    TForm1 form;
    auto *edit = form.findChild<QLineEdit *>(name);

    // The keys go straight to the edit, so the form need not be shown or active.
    QTest::keyClicks(edit, QStringLiteral("12.5"));

    QCOMPARE(edit->isReadOnly(), readOnly);
    // A null QString compares equal to an empty one, so this expects a result field that is still
    // empty.
    QCOMPARE(edit->text(), readOnly ? QString() : QStringLiteral("12.5"));
    // Read-only fields stay reachable by Tab and by mouse.
    QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
}

void FormTest::focusStartsOnButtonAndTabFollowsTheRows()
{
    TForm1 form;
    form.show();
    form.activateWindow();
    // Without an active window focusWidget() would be null, and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Button1 stands at both ends: the first entry is the starting focus, the last proves that the
    // seventh Tab closes the circle.
    const QList<QWidget *> tabOrder {form.Button1, form.MoneyToCallEdit, form.WinningsEdit,
        form.KnownCardsEdit, form.OutsEdit, form.CallEvEdit, form.FoldEvEdit, form.Button1};
    QCOMPARE(QApplication::focusWidget(), tabOrder.first());
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        // Sent to whatever has the focus now, so the walk follows the form's real order and not
        // the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabOrder[i]);
    }
}

void FormTest::clickFillsTheResults_data()
{
    QTest::addColumn<QString>("moneyToCall");
    QTest::addColumn<QString>("winnings");
    QTest::addColumn<QString>("knownCards");
    QTest::addColumn<QString>("outs");
    QTest::addColumn<QString>("callEv");
    QTest::addColumn<QString>("foldEv");

    // The rows come from the shared table; its C strings become QString, matching the columns
    // declared above.
    for (const TypedCalculation &row : typedCalculations) {
        QTest::newRow(row.name) << row.moneyToCall << row.winnings << row.knownCards << row.outs
                                << row.callEv << row.foldEv;
    }
}

// In the row with "124,56" the comma ends the number, so 124 is called: with 9 outs and no known
// cards the fold EV is -124 * (1 - 9 / 52), about -102.54. The call EV uses the full 124.56 of the
// other field.
void FormTest::clickFillsTheResults()
{
    QFETCH(QString, moneyToCall);
    QFETCH(QString, winnings);
    QFETCH(QString, knownCards);
    QFETCH(QString, outs);
    QFETCH(QString, callEv);
    QFETCH(QString, foldEv);
    TForm1 form;
    form.show();
    form.MoneyToCallEdit->setText(moneyToCall);
    form.WinningsEdit->setText(winnings);
    form.KnownCardsEdit->setText(knownCards);
    form.OutsEdit->setText(outs);

    // Clicking twice shows that nothing is kept from the first click.
    for (int click = 0; click < 2; ++click) {
        // A real mouse click, not a call of Button1Click(), so the form's connection is tested
        // too.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.CallEvEdit->text(), callEv);
        QCOMPARE(form.FoldEvEdit->text(), foldEv);
    }
    // The calculation must leave the inputs as typed, even where it read only part of a text or
    // none of it.
    QCOMPARE(form.MoneyToCallEdit->text(), moneyToCall);
    QCOMPARE(form.WinningsEdit->text(), winnings);
    QCOMPARE(form.KnownCardsEdit->text(), knownCards);
    QCOMPARE(form.OutsEdit->text(), outs);
}

// Only a plain Return, Enter or Space on the button may calculate. Space is the button's own key,
// while Return and Enter depend on the filter that letEnterPressButton installs.
void FormTest::enterCalculatesOnlyOnTheButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    // The rows wrap their flags in Qt::KeyboardModifiers because a bare Qt::KeypadModifier is of
    // the enum type, which does not match this column.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("calculates");

    QTest::newRow("Return on the button")
        << "Button1" << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    // KeypadModifier comes with the key itself and must not count as a held modifier, unlike Ctrl
    // in the row further down.
    QTest::newRow("keypad Enter on the button")
        << "Button1" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space on the button")
        << "Button1" << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Return on the button")
        << "Button1" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Return in an input field: no default button")
        << "OutsEdit" << Qt::Key_Return << Qt::KeyboardModifiers() << false;
    QTest::newRow("Enter in an input field")
        << "MoneyToCallEdit" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
    QTest::newRow("Return in a result field")
        << "CallEvEdit" << Qt::Key_Return << Qt::KeyboardModifiers() << false;
}

void FormTest::enterCalculatesOnlyOnTheButton()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, calculates);
    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Inputs with a known non-empty result, so that a calculation cannot go unnoticed.
    form.MoneyToCallEdit->setText(QStringLiteral("10"));
    form.WinningsEdit->setText(QStringLiteral("100"));
    form.KnownCardsEdit->setText(QStringLiteral("6"));
    form.OutsEdit->setText(QStringLiteral("9"));
    QWidget *focused = control(form, focus);
    focused->setFocus();

    QTest::keyClick(focused, key, modifiers);

    // The form is new, so a key that does not calculate leaves both result fields empty.
    QCOMPARE(form.CallEvEdit->text(), calculates ? QStringLiteral("19.5652173913043") : QString());
    QCOMPARE(form.FoldEvEdit->text(), calculates ? QStringLiteral("-8.04347826086957") : QString());
    // Neither a click by key nor an ignored key may move the focus.
    QCOMPARE(QApplication::focusWidget(), focused);
}

// The winnings are negative so that the call EV gets a minus sign as well; the fold EV has one
// from the money to call.
void FormTest::resultsShowTheirFirstCharacter_data()
{
    QTest::addColumn<QString>("moneyToCall");
    QTest::addColumn<QString>("winnings");
    QTest::addColumn<QString>("callEv");
    QTest::addColumn<QString>("foldEv");

    QTest::newRow("tiny negative results") << "0.00001"
                                           << "-0.00001"
                                           << "-1.95652173913044e-06"
                                           << "-8.04347826086957e-06";
    // These are the longest texts: a sign, 15 digits, a point and an exponent with three digits
    // make 22 characters.
    QTest::newRow("huge negative results") << "1.11111110111111e300"
                                           << "-1e300"
                                           << "-1.95652173913044e+299"
                                           << "-8.93719798719806e+299";
}

void FormTest::resultsShowTheirFirstCharacter()
{
    QFETCH(QString, moneyToCall);
    QFETCH(QString, winnings);
    QFETCH(QString, callEv);
    QFETCH(QString, foldEv);
    TForm1 form;
    form.show();
    // The check below relies on painting, which needs an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.MoneyToCallEdit->setText(moneyToCall);
    form.WinningsEdit->setText(winnings);
    form.KnownCardsEdit->setText(QStringLiteral("6"));
    form.OutsEdit->setText(QStringLiteral("9"));

    QTest::mouseClick(form.Button1, Qt::LeftButton);

    const QList<QPair<QLineEdit *, QString>> results {
        {form.CallEvEdit, callEv}, {form.FoldEvEdit, foldEv}};
    for (const auto &[edit, text] : results) {
        QCOMPARE(edit->text(), text);
        // The text is about as wide as the field: shown from its start, the sign is in view.
        QCOMPARE(edit->cursorPosition(), 0);
        // A line edit settles its horizontal scrolling while it paints, and the cursor rectangle
        // read next depends on that scrolling.
        edit->repaint();
        const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The cursor stands before the first character, so its centre lies inside the field only
        // when the start of the text is in view.
        QVERIFY(edit->contentsRect().contains(cursor.center()));
    }
}

// Pastes 100,000 characters into each input, calculates, and then puts equally long texts into the
// result fields.
void FormTest::longTextsAreKeptWhole()
{
    TForm1 form;
    form.show();
    // Far beyond the 32,767 characters at which a line edit cuts text by default.
    const auto padded = [](const char *number) {
        const QString digits = QString::fromLatin1(number);
        // Leading zeros change the length but not the value: "10" becomes 99,998 zeros followed by
        // 10.
        return QString(100'000 - digits.size(), QLatin1Char('0')) + digits;
    };
    const QList<QPair<QLineEdit *, QString>> inputs {{form.MoneyToCallEdit, padded("10")},
        {form.WinningsEdit, padded("100")}, {form.KnownCardsEdit, padded("6")},
        {form.OutsEdit, padded("9")}};
    for (const auto &[edit, text] : inputs) {
        // Pasting takes the user's way into the field, through the key handling of the edit, where
        // setText() would bypass it.
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text().size(), text.size());
    }

    QTest::mouseClick(form.Button1, Qt::LeftButton);

    // The digits that count stand at the very end, so a text cut anywhere before them would read
    // as 0 and change these results.
    QCOMPARE(form.CallEvEdit->text(), QStringLiteral("19.5652173913043"));
    QCOMPARE(form.FoldEvEdit->text(), QStringLiteral("-8.04347826086957"));
    for (QLineEdit *result : {form.CallEvEdit, form.FoldEvEdit}) {
        // Called directly because a calculated result is far too short to reach the limit.
        showResult(result, padded("1"));
        QCOMPARE(result->text().size(), 100'000);
    }
}

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(FormTest)
#include "form_test.moc"
