#pragma once
// The program's name and version as its windows, the About box and --version show it.
#include <QString>

inline const QString programTitle = QStringLiteral("Chargaze V1.82");
