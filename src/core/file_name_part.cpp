/*
 * Cuts a file name out of a path and makes names fit for one line of display. fileNamePart returns
 * its substring unescaped; shownName replaces what cannot be shown, and quotedName wraps that
 * result.
 */
#include "core/file_name_part.h"

QString fileNamePart(const QString& path) {
    if (path.isEmpty()) return {};
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    qsizetype start = 0;
    // A quote before the last separator falls away with the directory, so an opening quote needs
    // its own step only in a bare name: "a.bin" starts at 1.
    if (slash >= 0) start = slash + 1;
    else if (path.startsWith(QLatin1Char('"'))) start = 1;
    qsizetype end = path.indexOf(QLatin1Char('"'), start);
    if (end < 0) end = path.size();
    return path.mid(start, end - start);
}

namespace {

QString escapeOf(char16_t c) {
    switch (c) {
    case u'\n': return QStringLiteral("\\n");
    case u'\t': return QStringLiteral("\\t");
    case u'\r': return QStringLiteral("\\r");
    default:
        // isControl admits nothing above 0x9F, so two digits suffice: 7 gives \x07.
        return QStringLiteral("\\x") + QString::number(unsigned(c), 16).toUpper().rightJustified(2, u'0');
    }
}

bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

} // namespace

QString shownName(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (isControl(c.unicode())) {
            shown += escapeOf(c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            shown += c;
            shown += name[++i];
        } else if (c.isSurrogate()) {
            // A lone half, such as nameFromNative makes of an undecodable byte, encodes no
            // character.
            shown += QChar(QChar::ReplacementCharacter);
        } else {
            shown += c;
        }
    }
    return shown;
}

QString quotedName(const QString& name) { return QLatin1Char('\'') + shownName(name) + QLatin1Char('\''); }
