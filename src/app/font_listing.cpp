#include "app/font_listing.h"

#include "finder/font_finder.h"
#include "io/file_read.h"

int runFindFonts(const QString& path, std::optional<int> extraHeight, QTextStream& out, QTextStream& err) {
    QString error;
    const auto found = findFonts(path, extraHeight, &error);
    if (!found) {
        err << QStringLiteral("chargaze: ") << readFailure(path, error) << Qt::endl;
        return 1;
    }
    out << "offset\theight\tglyphs\tscore\n";
    for (const FontCandidate& c : *found)
        out << QStringLiteral("0x%1\t%2\t%3\t%4\n")
                   .arg(QString::number(c.offset, 16).toUpper())
                   .arg(c.height)
                   .arg(c.glyphs)
                   .arg(c.score, 0, 'f', 2);
    out.flush();
    return 0;
}
