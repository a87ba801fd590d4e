/*
 * Stores the shown result in a property of the edit; a text change that differs from it is undone.
 */
#include "result_field.h"

#include <QLineEdit>
#include <QObject>

namespace {

constexpr const char *shownTextProperty = "shownResult";

void show(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

void keepResultText(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString shown = edit->property(shownTextProperty).toString();
        if (text != shown) {
            // This fires textChanged again, now with equal texts, so it ends there.
            show(edit, shown);
        }
    });
}

void showResult(QLineEdit *edit, const QString &text)
{
    // Set before the text, or the textChanged handler would put the old result back.
    edit->setProperty(shownTextProperty, text);
    show(edit, text);
}
