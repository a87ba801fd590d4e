#pragma once

#include "ui_Unit1.h"

// The form's controls, named here too: moc may read this header before the build has made
// ui_Unit1.h, and what moc writes depends on the controls' headers it has seen.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The calculator's one window. It inherits the form's generated controls so that they are
// reached by their form names (Form1->Button1).
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *owner = nullptr);

public slots:
    // Bound to Button1's click by the form's connections.
    void Button1Click();
};

extern TForm1 *Form1;
