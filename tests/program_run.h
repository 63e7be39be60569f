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

inline ProgramRun runProgramWithoutDisplay(const QString& binary, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("CHARGAZE"), QStringLiteral(CHARGAZE_BINARY));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(binary, arguments);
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

inline ProgramRun runWithoutDisplay(const QStringList& arguments) {
    return runProgramWithoutDisplay(QStringLiteral(CHARGAZE_BINARY), arguments);
}

// A bash script that runs the program as "$CHARGAZE": under limits, as another user, or with names that
// an argument list of QStrings cannot carry. The arguments are the script's $1, $2, ...
inline ProgramRun runScriptWithoutDisplay(const QString& script, const QStringList& arguments = {}) {
    return runProgramWithoutDisplay(QStringLiteral("/bin/bash"),
                                    QStringList{QStringLiteral("-c"), script, QStringLiteral("bash")} +
                                        arguments);
}
