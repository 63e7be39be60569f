#pragma once
// Dialogs that cancel every question and write down every message shown, as "title: text".
#include "platform/dialogs.h"

#include <QStringList>

class RecordingDialogs : public Dialogs {
  public:
    explicit RecordingDialogs(QStringList& messages) : messages_(messages) {}
    QString openFile(QWidget*, const QString&, const QString&, const QString&, int) override { return {}; }
    std::optional<Colour> chooseColour(QWidget*, Colour) override { return std::nullopt; }
    void message(QWidget*, const QString& title, const QString& text) override {
        messages_ << title + QStringLiteral(": ") + text;
    }

  private:
    QStringList& messages_;
};
