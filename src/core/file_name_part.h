#pragma once
// The name part of a path, as the title and the error message show it.
#include <QString>

QString fileNamePart(const QString& path);
