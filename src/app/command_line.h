#pragma once
// The command line, `chargaze [options] [FILE]`, read before any window exists. Needs no window: the
// headless program reads it too.
#include "core/viewer_state.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The id under which the desktop entry, the AppStream metainfo and the icon are installed.
inline const QString desktopFileId = QStringLiteral("io.github.chargaze.Chargaze");

struct CommandLine {
    bool run = true; // false: print out and err and end with exitCode, without opening a window
    int exitCode = 0;
    QString file; // the ROM to open after start-up; empty for none
    QString out;
    QString err;
    DisplayOptions display;  // the file is shown in these, its glyph height held for the whole run
    QString exportPath;      // --export: write the sheet there instead of opening a window
    std::int64_t offset = 0; // where in the command-line file the ROM starts; later files start at 0
    bool offsetAuto = false; // --offset auto: offset and layout from the best font found in the file
    bool watch = false;      // reload the shown file when it changes on disk
    bool glyphHeightGiven = false;
    QString findFontsPath; // --find-fonts: list the fonts found in that file instead of opening a window
    std::optional<std::uint32_t> firstCode; // --first-code: the code of a written font's first glyph
    // What --offset auto found beside the offset: the font's glyph count and its first glyph's code.
    std::optional<int> foundGlyphs;
    std::optional<std::uint32_t> foundFirstCode;
    QString exportAllDir;       // --find-fonts --export-all: every font found written into this folder
    QStringList exportAllFiles; // the files scanned for them
};

// The glyph height --glyph-height gave, or nothing when it was left out.
inline std::optional<int> givenGlyphHeight(const CommandLine& c) {
    return c.glyphHeightGiven ? std::optional<int>(c.display.glyphHeight()) : std::nullopt;
}

// Reads the arguments, the program's name first. Needs no display.
CommandLine parseCommandLine(const QStringList& arguments);

// A byte offset as the command line takes it: decimal digits, or hexadecimal ones after "0x".
std::optional<std::int64_t> parseOffset(const QString& text);
// A glyph height: decimal digits giving 1 to 32.
std::optional<int> parseGlyphHeight(const QString& text);
// A font's first code: decimal digits, or hexadecimal ones after "0x", giving 0 to 0x10FFFF.
std::optional<std::uint32_t> parseFirstCode(const QString& text);
// A glyph count: decimal digits giving 1 or more.
std::optional<int> parseGlyphCount(const QString& text);
