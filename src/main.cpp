// The program a user starts. It loads nothing of Qt: it hands the command line to the headless program
// or to the viewer program (see app/helper_programs.h), which then runs in this same process.
#include "app/helper_programs.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    const char* next = mayEndWithoutWindow(arguments) ? headlessProgramName : viewerProgramName;
    std::fputs(startHelper(next, arguments).c_str(), stderr);
    return 1;
}
