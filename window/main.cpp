#include "Unit1.h"
#include "exception_guard.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    // Outside the guard: the error box needs the application object.
    QApplication application(argc, argv);
    // Lets a Wayland desktop match the window to drawcalc.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("drawcalc"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));

    return runGuarded(
        [] {
            TForm1 form;
            Form1 = &form;
            form.show();
            QApplication::exec();
            Form1 = nullptr;
        },
        [](const std::string &message) {
            QMessageBox::critical(
                nullptr, QApplication::applicationName(), QString::fromStdString(message));
        });
}
