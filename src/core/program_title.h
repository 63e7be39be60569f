#pragma once
// The program's name and version as its windows, the About box and --version show it, and the main
// window's title for a loaded file.
#include "core/viewer_state.h"

#include <QString>
#include <cstdint>

inline const QString programTitle = QStringLiteral("Chargaze V1.82");

// "Chargaze V1.82 - name"; a file read from past its start or in a layout other than 8x8 says so,
// "Chargaze V1.82 - name @ 0x1A6 (8x16)" or "... (5x7 column)", naming every part of the layout that is
// not the default, so two views of one file can be told apart.
inline QString titleForFile(const QString& name, std::int64_t romOffset, const GlyphLayout& layout) {
    QString title = programTitle + QStringLiteral(" - ") + name;
    if (romOffset != 0) title += QStringLiteral(" @ 0x") + QString::number(romOffset, 16).toUpper();
    if (!isPlainLayout(layout)) title += QStringLiteral(" (%1)").arg(layoutName(layout));
    else if (layout.height != defaultGlyphHeight) title += QStringLiteral(" (8x%1)").arg(layout.height);
    return title;
}
inline QString titleForFile(const QString& name, std::int64_t romOffset, int glyphHeight) {
    GlyphLayout layout;
    layout.height = glyphHeight;
    return titleForFile(name, romOffset, layout);
}
