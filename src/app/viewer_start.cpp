#include "app/viewer_start.h"

#include "app/command_line.h"
#include "app/helper_programs.h"
#include "app/layout_flags.h"

namespace {

// The options that say where and how glyphs are read: the search has chosen them all, so the user's are
// left out of what the viewer is handed, with the value each takes.
bool takesValue(const std::string& name) {
    return name == "--glyph-height" || name == "--glyph-width" || name == "--bit-order" ||
           name == "--glyph-bytes" || name == "--strike" || name == "--split" || name == "--glyphs" ||
           name == "--offset";
}

bool chosenBySearch(const std::string& name) {
    return takesValue(name) || name == "--invert" || name == "--column-major";
}

} // namespace

std::vector<std::string> viewerArguments(std::vector<std::string> arguments, const CommandLine& resolved) {
    if (!resolved.offsetAuto || arguments.empty()) return arguments;
    std::vector<std::string> handed{arguments[0], "--offset", std::to_string(resolved.offset)};
    for (const QString& a : layoutArguments(resolved.display.layout)) handed.push_back(a.toStdString());
    if (resolved.display.glyphLimit > 0)
        handed.insert(handed.end(), {"--glyphs", std::to_string(resolved.display.glyphLimit)});
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") { // the rest are file names
            handed.insert(handed.end(), arguments.begin() + std::ptrdiff_t(i), arguments.end());
            break;
        }
        const std::string name = a.substr(0, a.find('='));
        if (!chosenBySearch(name)) handed.push_back(a);
        else if (name == a && takesValue(name)) ++i;
    }
    return handed;
}

void startViewer(const std::vector<std::string>& arguments, QString& err) {
    err = QString::fromStdString(startHelper(viewerProgramName, arguments));
}
