#include "start_up_messages.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QStringLiteral>
#include <QtMessageHandler>
// Qt 6.5 moved the environment's functions out of <QtGlobal> into a header of their own.
#if __has_include(<QtEnvironmentVariables>)
#include <QtEnvironmentVariables>
#else
#include <QtGlobal>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// The context's texts are literals of Qt's code, so their pointers outlive the message.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> heldMessages;
QtMessageHandler qtHandler = nullptr;

bool isUnset(const char *name)
{
    return qEnvironmentVariableIsEmpty(name);
}

bool isPluginLoaders(const HeldMessage &message)
{
    return message.category != nullptr && std::string_view(message.category) == "qt.qpa.plugin";
}

// The window system's code speaks in the qt.qpa.* categories or, for a failed system call, in
// none; Qt's general remarks before it (a locale that is not UTF-8, say) are in "default".
bool isWindowSystems(const HeldMessage &message)
{
    const std::string_view category = message.category == nullptr ? "" : message.category;
    return category.empty() || (category.starts_with("qt.qpa.") && !isPluginLoaders(message));
}

// The window system's first complaint names the cause best ("could not connect to display :7"),
// then the plugin loader's, then Qt's last words.
QString causeOfFailure(const QString &fatalText)
{
    if (isUnset("QT_QPA_PLATFORM") && isUnset("DISPLAY") && isUnset("WAYLAND_DISPLAY"))
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    auto cause = std::ranges::find_if(heldMessages, isWindowSystems);
    if (cause == heldMessages.end())
        cause = std::ranges::find_if(heldMessages, isPluginLoaders);
    const QString &text = cause == heldMessages.end() ? fatalText : cause->text;
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg) {
        const QByteArray line
            = "drawcalc: cannot open a display: " + causeOfFailure(text).toLocal8Bit();
        static_cast<void>(std::fprintf(stderr, "%s\n", line.constData()));
        // Leaving from within the half-made application object: no destructors may run.
        std::_Exit(1);
    }
    heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

void holdStartUpMessages()
{
    qtHandler = qInstallMessageHandler(holdMessage);
}

void releaseStartUpMessages()
{
    qInstallMessageHandler(qtHandler);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage &message : heldMessages) {
        const QMessageLogContext context(
            message.file, message.line, message.function, message.category);
        qtHandler(message.type, context, message.text);
    }
    heldMessages.clear();
}
