#pragma once
// The modal dialogs: open a file, choose a colour, show a message. Tests put their own answers in place.
#include "core/colour.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// What a dialog's check says of a text: the one line telling why it is refused, or an empty line to accept.
using TextCheck = std::function<QString(const QString& text)>;

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Starts in the folder.
    // The filter text holds description and pattern pairs separated by "|". Returns the full path, or ""
    // when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& defaultName, const QString& filterText, int filterIndex) = 0;
    // Asks for a file to write, the same way; a name that exists is confirmed before it is returned.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& defaultName, const QString& filterText, int filterIndex) = 0;
    // The chosen colour, or nothing when the user cancels.
    virtual std::optional<Colour> chooseColour(QWidget* parent, Colour preset) = 0;
    // One OK button, no icon, the text shown as plain text.
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
    // One line to type, under a label, with OK and Cancel: the text accepted, or nothing when the user
    // cancels. OK on a text the check refuses shows the check's line in the dialog, which stays open.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                           const QString& preset, const TextCheck& check) = 0;
};

// Qt's dialogs keep what they remember (the file dialog's last folder and view, the colour dialog's custom
// colours) in a settings file; the viewer writes no file, so with these dialogs that lives for the run only.
class QtDialogs : public Dialogs {
  public:
    QtDialogs();
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& defaultName,
                     const QString& filterText, int filterIndex) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& defaultName,
                     const QString& filterText, int filterIndex) override;
    std::optional<Colour> chooseColour(QWidget* parent, Colour preset) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& preset, const TextCheck& check) override;
};

// Qt's name filters for a "description|pattern|..." text. Each keeps its description as shown and gets a
// pattern that Qt matches as the description promises: "*.*" lists every file, also those without a dot.
QStringList qtNameFilters(const QString& filterText);
