/*
 * Runs the finder on one file and prints each candidate as a row, low scores included, since no
 * score threshold is applied here.
 */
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
    out << "offset\theight\tglyphs\tfirst\tlayout\tscore\n";
    // Only the digits are put in upper case, so the x of 0x stays small; a first code of 10 prints
    // as 0x0A.
    for (const FontCandidate& c : *found)
        out << QStringLiteral("0x%1\t%2\t%3\t0x%4\t%5\t%6\n")
                   .arg(QString::number(c.offset, 16).toUpper())
                   .arg(c.layout.height)
                   .arg(c.glyphs)
                   .arg(QStringLiteral("%1").arg(c.first, 2, 16, QLatin1Char('0')).toUpper(),
                        layoutName(c.layout))
                   .arg(c.score, 0, 'f', 2);
    out.flush();
    return 0;
}
