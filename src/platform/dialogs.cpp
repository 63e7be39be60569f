/*
 * Runs the viewer's modal dialogs with Qt widgets and turns their results into plain values.
 * Opening and saving share one routine that differs only by mode, and both take filters as one
 * text split by bars. Each call blocks in the dialog's own event loop until the user answers;
 * cancelling gives an empty path or no value.
 */
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

QStringList qtNameFilters(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate: "Pictures|*.bmp;*.png|All|*.*" becomes "Pictures (*.bmp
    // *.png)" and "All (*)". A last description without patterns is dropped, as i + 1 is then out
    // of range.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // To Qt "*.*" asks for a dot in the name, which would hide files without an extension.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        // The dialog hides the last parenthesised part, so the description is shown exactly as given.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QtDialogs::QtDialogs() {
    // Qt's own settings in a folder that cannot be made: none are read from it and none can be written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

namespace {

QString runFileDialog(QWidget* parent, const QString& title, const QString& folder,
                      const QString& defaultName, const QString& filterText, int filterIndex,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, folder);
    // Set before the other properties, since the choice of Qt's own dialog over the native one
    // decides which dialog they apply to.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // A typed name whose file does not exist is returned, so that the viewer's own box answers it.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters(filterText);
    dialog.setNameFilters(filters);
    // An index outside the list leaves the dialog's own initial filter selected.
    if (filterIndex >= 0 && filterIndex < filters.size()) dialog.selectNameFilter(filters[filterIndex]);
    if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
    // The empty string stands for a cancelled dialog.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& folder,
                            const QString& defaultName, const QString& filterText, int filterIndex) {
    return runFileDialog(parent, title, folder, defaultName, filterText, filterIndex,
                         QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& folder,
                            const QString& defaultName, const QString& filterText, int filterIndex) {
    return runFileDialog(parent, title, folder, defaultName, filterText, filterIndex,
                         QFileDialog::AcceptSave);
}

std::optional<Colour> QtDialogs::chooseColour(QWidget* parent, Colour preset) {
    const QColor chosen = QColorDialog::getColor(QColor(preset.r, preset.g, preset.b), parent, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    // Cancelling the colour dialog yields an invalid colour, which keeps it apart from a chosen
    // black.
    if (!chosen.isValid()) return std::nullopt;
    return Colour{std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue())};
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Left to itself, Qt guesses whether a text is rich, and a file name or message holding angle
    // brackets could be shown as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& title, const QString& label,
                                          const QString& preset, const TextCheck& check) {
    // The dialog lives on the stack and owns the widgets made below, so they go with it on return
    // and the field can still be read after exec().
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(label, &dialog);
    prompt->setTextFormat(Qt::PlainText);
    auto* field = new QLineEdit(preset, &dialog);
    // Typing at once replaces the preset.
    field->selectAll();
    prompt->setBuddy(field);
    // Empty until a text is refused; then the one line saying why, in place of nothing, so the dialog
    // does not jump in size.
    auto* refusal = new QLabel(&dialog);
    refusal->setTextFormat(Qt::PlainText);
    refusal->setMinimumHeight(refusal->fontMetrics().height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(prompt);
    layout->addWidget(field);
    layout->addWidget(refusal);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK closes the dialog only when the check returns an empty reason. Otherwise the reason is
    // shown and the typed text stays for correction. With no check given, whatever was typed is
    // accepted, an empty text included. Capturing by reference holds because the handler runs only
    // while exec() below is on the stack.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString why = check ? check(field->text()) : QString();
        if (why.isEmpty()) dialog.accept();
        else refusal->setText(why);
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted empty text comes back as an empty string, distinct from the nullopt of a cancel.
    return field->text();
}
