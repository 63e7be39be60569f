/*
 * Picks a helper program from the raw arguments and replaces the running process with it.
 * mayEndWithoutWindow looks at the words without parsing them, so it may say yes for a line that
 * does open a window. startHelper gets the path from helperProgram and comes back only on failure.
 */
#include "app/helper_programs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#ifndef CHARGAZE_HELPERS_FROM_BINDIR
#define CHARGAZE_HELPERS_FROM_BINDIR "../libexec/chargaze"
#endif

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

bool mayEndWithoutWindow(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") return false; // the rest are file names
        if (startsWith(a, "--help") || startsWith(a, "--version") || startsWith(a, "--export") ||
            startsWith(a, "--find-fonts") || a == "--offset=auto")
            return true;
        // The value may be a word of its own. --offset 0x100 falls through, as its second dash
        // keeps it out of the short-option test below.
        if (a == "--offset" && i + 1 < arguments.size() && arguments[i + 1] == "auto") return true;
        // Short options (-h, -v, run together as -hv): the viewer answers them too, but the headless
        // program does so without loading the widgets.
        if (a.size() > 1 && a[0] == '-' && a[1] != '-') return true;
    }
    return false;
}

std::string helperProgram(const char* name) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path beside = folder / name;
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
    // Normalised as text: from /usr/bin the default leads to /usr/libexec/chargaze.
    return (folder / CHARGAZE_HELPERS_FROM_BINDIR / name).lexically_normal().string();
}

std::string startHelper(const char* name, const std::vector<std::string>& arguments) {
    const std::string program = helperProgram(name);
    std::vector<char*> argv;
    // The pointers borrow from arguments, which must stay alive up to execv; execv does not write
    // through them, and needs the closing null.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    return "chargaze: cannot start " + program + ": " + std::strerror(errno) + "\n";
}
