#include "core/file_name_part.h"

QString fileNamePart(const QString& path) {
    if (path.isEmpty()) return {};
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    qsizetype start = 0;
    if (slash >= 0) start = slash + 1;
    else if (path.startsWith(QLatin1Char('"'))) start = 1;
    qsizetype end = path.indexOf(QLatin1Char('"'), start);
    if (end < 0) end = path.size();
    return path.mid(start, end - start);
}
