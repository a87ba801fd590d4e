#pragma once

class QPushButton;

// Lets Enter (Return or the keypad's Enter) click the button while it has the focus, as Space
// does. Outside a dialog Qt buttons take Space only; Enter elsewhere in the window stays unused.
void letEnterPressButton(QPushButton *button);
