#pragma once
// Making the application opens the display. Where none answers, the toolkit reports a fatal error and aborts
// with a core dump; while a DisplayGuard lives, that becomes one line on standard error and exit status 1.
#include <QString>

class DisplayGuard {
  public:
    DisplayGuard();
    // Puts the previous message handler back and hands it what the toolkit said meanwhile.
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// The line printed when no display could be opened, naming what the environment asked for; empty values
// are unset variables.
QString noDisplayMessage(const QString& display, const QString& waylandDisplay, const QString& platform);
