#pragma once

#include <QString>

class QLineEdit;

// A result field holds only the text the program shows in it. Read-only, Qt's line edit refuses
// typing, but its accessibility interface still sets or inserts text for any assistive client
// that asks (AT-SPI's EditableText); the field puts the program's text back at once.
void keepResultText(QLineEdit *edit);

// Shows a result from its first character, sign included, not scrolled to its end.
void showResult(QLineEdit *edit, const QString &text);
