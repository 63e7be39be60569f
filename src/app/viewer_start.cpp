#include "app/viewer_start.h"

#include "app/command_line.h"
#include "app/helper_programs.h"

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
    err = QString::fromStdString(startHelper(viewerProgramName, arguments));
}
