#pragma once
// The program's name and version as its windows, the About box and --version show it, and the main
// window's title for a loaded file.
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>

inline const QString programTitle = QStringLiteral("Chargaze V1.82");

// "Chargaze V1.82 - name"; a file read from past its start or as glyphs of other than 8 rows says so,
// "Chargaze V1.82 - name @ 0x1A6 (8x16)", so two views of one file can be told apart.
inline QString titleForFile(const QString& name, std::int64_t romOffset, int glyphHeight) {
    QString title = programTitle + QStringLiteral(" - ") + name;
    if (romOffset != 0) title += QStringLiteral(" @ 0x") + QString::number(romOffset, 16).toUpper();
    if (glyphHeight != defaultGlyphHeight) title += QStringLiteral(" (8x%1)").arg(glyphHeight);
    return title;
}
