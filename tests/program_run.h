#pragma once
// The real program run as a test's child, with DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM all unset:
// anything that needed a display would end in the toolkit's abort instead of an answer.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int exitCode = -1; // -1: it did not start, did not end within two minutes, or crashed
    QString out;
    QString err;
};

inline ProgramRun runWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CHARGAZE_BINARY), arguments);
    ProgramRun run;
    if (!program.waitForStarted()) return run;
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    if (program.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}
