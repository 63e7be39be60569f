#pragma once
// Fonts out of a ROM: --export OUT for a font file (.psf, .psf1, .bdf, .h), --find-fonts --export-all DIR
// for every font found in files, and the key that writes the font the window shows. None but the key needs
// a display.
#include "core/glyph_layout.h"
#include "core/viewer_state.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>
#include <vector>

struct CommandLine;
class Platform;

// Which glyphs of data read from a file at an offset make the font.
struct FontRequest {
    QString file;            // where the data was read from, for the C source's comment
    std::int64_t offset = 0; // where in the file the data starts
    GlyphLayout layout;
    std::optional<int> count; // nothing: every whole glyph the data holds
    std::uint32_t firstCode = 0;
};

// Writes the font to `out` in the format its extension names; nothing, or the one-line reason it was not
// written (the file there is then as it was).
std::optional<QString> writeFont(const FontRequest& request, const std::vector<std::uint8_t>& data,
                                 const QString& out);

// --export OUT for a font: the command-line file's glyphs at its offset, height and layout; 0, or
// exportFailedExitCode with the one-line reason in err.
int exportFont(const CommandLine& commandLine, QString& err);
// --find-fonts --export-all DIR: every font found in every file, as NAME-0xOFFSET.psf and .bdf in DIR; each
// file written is named on out. 0 when every file was read and every font written, else 1.
int exportAllFonts(const CommandLine& commandLine, QTextStream& out, QTextStream& err);

inline const QString fontDialogTitle = QStringLiteral("Write the font to");
inline const QString fontDialogFilter =
    QStringLiteral("PSF2 console font|*.psf|PSF1 console font|*.psf1|BDF font|*.bdf|C header|*.h");

// The key: writes the font shown to a file chosen in a save dialog; a failure is shown in a message box.
void exportFontCommand(ViewerState& state, Platform& platform);
