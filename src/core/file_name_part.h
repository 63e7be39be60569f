#pragma once
// The name part of a path, as the title and the error message show it, and a name made fit to be shown.
#include <QString>

QString fileNamePart(const QString& path);
// The name as a title or a message line shows it: a control character as its escape (\n, \t, \r, \xNN),
// so the line stays whole and says which it was; a byte that was not part of valid UTF-8 as U+FFFD.
QString shownName(const QString& name);
// The whole name, shown and in single quotes, as error lines give it.
QString quotedName(const QString& name);
