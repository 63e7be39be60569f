#pragma once
// The program's icon, compiled into the program: the application's default window icon and the one the
// platform gives each window it opens, so the main window and the inspector carry it alike.
#include <QString>

class Platform;

inline const QString programIconPath = QStringLiteral(":/chargaze/icon.png");

void installProgramIcon(Platform& platform);
