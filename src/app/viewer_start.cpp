#include "app/viewer_start.h"

#include "app/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#ifndef CHARGAZE_VIEWER_FROM_BINDIR
#define CHARGAZE_VIEWER_FROM_BINDIR "../libexec/chargaze"
#endif

namespace {

// Where the viewer program is: beside this one (a build folder), else where the install puts it relative
// to the folder of programs.
QString viewerProgram() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(self).absoluteDir();
    const QString name = QString::fromLatin1(viewerProgramName);
    const QString beside = folder.filePath(name);
    if (QFileInfo(beside).isExecutable()) return beside;
    return QDir::cleanPath(folder.filePath(QStringLiteral(CHARGAZE_VIEWER_FROM_BINDIR "/") + name));
}

} // namespace

std::vector<std::string> viewerArguments(std::vector<std::string> arguments, const CommandLine& resolved) {
    if (!resolved.offsetAuto) return arguments;
    const std::string offset = std::to_string(resolved.offset);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string& a = arguments[i];
        if (a == "--") break; // the rest are file names
        if (a == "--offset" && i + 1 < arguments.size()) arguments[++i] = offset;
        else if (a.rfind("--offset=", 0) == 0) a = "--offset=" + offset;
    }
    if (!resolved.glyphHeightGiven && !arguments.empty())
        arguments.insert(arguments.begin() + 1,
                         {"--glyph-height", std::to_string(resolved.display.glyphHeight())});
    return arguments;
}

void startViewer(const std::vector<std::string>& arguments, QString& err) {
    const QString program = viewerProgram();
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(QFile::encodeName(program).constData(), argv.data());
    err = QStringLiteral("chargaze: cannot start the viewer %1: %2\n")
              .arg(program, QString::fromLocal8Bit(std::strerror(errno)));
}
