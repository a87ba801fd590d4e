/*
 * An event filter on the button turns an Enter press without modifiers into a click and lets other
 * events through.
 */
#include "enter_presses_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <Qt>

namespace {

// Unlike making the button a default button, a filter leaves its look alone.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so it is masked out; Ctrl+Enter still fails
        // the test below.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || modifiers != Qt::NoModifier)
            return false;
        static_cast<QPushButton *>(watched)->click();
        // True stops the key press from reaching the button as well.
        return true;
    }
};

} // namespace

void letEnterPressButton(QPushButton *button)
{
    // As its parent, the button deletes the filter.
    button->installEventFilter(new EnterPressesButton(button));
}
