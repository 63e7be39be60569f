#include "app/headless_modes.h"

#include "app/auto_offset.h"
#include "app/command_line.h"
#include "app/font_export.h"
#include "app/font_listing.h"
#include "app/sheet_export.h"
#include "codec/font_file.h"

#include "core/native_name.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

namespace {

// Memory that runs out where nobody can give the work up (the event loop, the toolkit) ends the run with
// one line and status 1, never an abort and its core dump.
[[noreturn]] void endWithoutMemory() {
    static const char line[] = "chargaze: out of memory\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    ::_exit(1);
}

[[noreturn]] void terminateHandler() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            endWithoutMemory();
        } catch (...) {
        }
    }
    std::abort();
}

// What the process does before anything else. A file size limit makes a write fail with EFBIG, reported
// like any failed write, instead of killing the process unheard. Qt's own event dispatcher is used, not
// GLib's, which aborts when an allocation fails; Qt's throws std::bad_alloc, which ends the run as above.
void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::set_terminate(terminateHandler);
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

// The arguments as the system passed them: a file name that is not UTF-8 keeps its bytes.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << nameFromNative(QByteArray(argv[i]));
    return arguments;
}

void print(const QString& out, const QString& err) {
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
}

int listFonts(const CommandLine& commandLine) {
    QTextStream out(stdout), err(stderr);
    return runFindFonts(commandLine.findFontsPath, givenGlyphHeight(commandLine), out, err);
}

} // namespace

std::optional<int> answerWithoutWindow(int argc, char** argv, CommandLine& commandLine) {
    prepareProcess();
    const QCoreApplication reader(argc, argv);
    commandLine = parseCommandLine(argumentsOf(argc, argv));
    if (!commandLine.run) {
        print(commandLine.out, commandLine.err);
        return commandLine.exitCode;
    }
    if (!commandLine.exportAllDir.isEmpty()) {
        QTextStream out(stdout), err(stderr);
        return exportAllFonts(commandLine, out, err);
    }
    if (!commandLine.findFontsPath.isEmpty()) return listFonts(commandLine);
    QString err;
    const bool readable = resolveAutoOffset(commandLine, err);
    print(QString(), err);
    if (!readable) return 1;
    if (!commandLine.exportPath.isEmpty()) {
        err.clear();
        const bool font = fontFileTypeFor(commandLine.exportPath).has_value();
        const int exitCode = font ? exportFont(commandLine, err) : exportSheet(commandLine, err);
        print(QString(), err);
        return exitCode;
    }
    return std::nullopt;
}
