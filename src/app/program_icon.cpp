/*
 * Loads the icon once and hands it to both Qt and the platform.
 */
#include "app/program_icon.h"

#include "platform/windowing.h"

#include <QApplication>
#include <QIcon>

void installProgramIcon(Platform& platform) {
    const QIcon icon(programIconPath);
    QApplication::setWindowIcon(icon);
    platform.setIcon(icon);
}
