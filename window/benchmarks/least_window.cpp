// The least Qt Widgets program that shows what drawcalc shows at start: one window of the same
// size with one label, so that the font system starts as well. drawcalc's start-up is measured
// against it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Least window"));
    window.resize(375, 342);
    const QLabel label(QStringLiteral("Money to call:"), &window);
    window.show();
    return QApplication::exec();
}
