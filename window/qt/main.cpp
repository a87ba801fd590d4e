#include "Unit1.h"
#include "exception_guard.h"
#include "start_up_messages.h"

#include <array>
#include <string>

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringLiteral>

namespace {

QIcon mainIcon()
{
    // Named, not guessed: Qt would load every image-format plugin to guess or even to check a
    // format that only its own code reads.
    QImageReader reader(QStringLiteral(":/MAINICON"), "png");
    reader.setAutoDetectImageFormat(false);
    return {QPixmap::fromImage(reader.read())};
}

} // namespace

int main()
{
    // The program takes no arguments, not even Qt's own options (-platform, -display,
    // -qwindowgeometry, ...): the window is the same however it is started.
    int qtArgumentCount = 1;
    std::array<char, sizeof "drawcalc"> programName {"drawcalc"};
    std::array<char *, 2> qtArguments {programName.data(), nullptr};
    // Outside the guard: the error box needs the application object.
    holdStartUpMessages();
    const QApplication application(qtArgumentCount, qtArguments.data());
    releaseStartUpMessages();
    // Lets a Wayland desktop match the window to drawcalc.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("drawcalc"));
    QApplication::setWindowIcon(mainIcon());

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
