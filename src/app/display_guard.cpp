#include "app/display_guard.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A message held back with copies of its context, which may point into memory that does not outlast it.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

QString variable(const char* name) { return qEnvironmentVariable(name); }

// What the toolkit itself said last before it gave up (such as "could not connect to display :1"), kept on
// the same line so that an unexpected cause can still be told apart; nothing when it said nothing.
QString toolkitReason() {
    for (auto held = heldMessages.rbegin(); held != heldMessages.rend(); ++held) {
        if (held->type == QtDebugMsg || held->type == QtInfoMsg) continue;
        const QString text = held->text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (text.isEmpty()) continue;
        const QString category = QString::fromUtf8(held->category);
        return QStringLiteral(" [%1%2]").arg(category.isEmpty() || category == QLatin1String("default")
                                                 ? QString()
                                                 : category + QStringLiteral(": "),
                                             text);
    }
    return {};
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QString line =
            noDisplayMessage(variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("QT_QPA_PLATFORM")) +
            toolkitReason();
        std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
        // Not exit(): the toolkit is half made, and its static destructors must not run over it.
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

DisplayGuard::DisplayGuard() { previousHandler = qInstallMessageHandler(holdOrExit); }

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                         held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

namespace {

QString missingDisplay(const QString& display, const QString& waylandDisplay) {
    if (display.isEmpty() && waylandDisplay.isEmpty())
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (waylandDisplay.isEmpty()) return QStringLiteral("DISPLAY=%1 does not answer").arg(display);
    if (display.isEmpty()) return QStringLiteral("WAYLAND_DISPLAY=%1 does not answer").arg(waylandDisplay);
    return QStringLiteral("neither DISPLAY=%1 nor WAYLAND_DISPLAY=%2 answers").arg(display, waylandDisplay);
}

} // namespace

QString noDisplayMessage(const QString& display, const QString& waylandDisplay, const QString& platform) {
    QString reason = missingDisplay(display, waylandDisplay);
    if (!platform.isEmpty()) reason += QStringLiteral(" (QT_QPA_PLATFORM=%1)").arg(platform);
    return QStringLiteral("chargaze: no display to show the viewer on: ") + reason;
}
