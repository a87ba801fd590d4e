#include "Unit1.h"
#include "exception_guard.h"
#include "start_up_messages.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

int main(int argc, char *argv[])
{
    // Outside the guard: the error box needs the application object.
    holdStartUpMessages();
    QApplication application(argc, argv);
    releaseStartUpMessages();
    // Lets a Wayland desktop match the window to drawcalc.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("drawcalc"));
    // The format is named: guessing it would load every image-format plugin.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/MAINICON"), "PNG")));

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
