#include "platform/status_bars.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

namespace {

// A label never gets a font smaller than this, however long its line.
constexpr int smallestPixelSize = 6;

int widestLine(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The style's font, or the largest smaller one in which every line fits the width.
QFont fittingFont(QFont font, int fullPixelSize, const QString& text, int width) {
    font.setPixelSize(fullPixelSize);
    while (font.pixelSize() > smallestPixelSize && widestLine(font, text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

void StatusBars::create(int id, QMainWindow* window, int lines) {
    if (!window || find(id)) return;
    QStatusBar* bar = window->statusBar();
    // A size grip would take room from the text, and the window has a fixed size anyway.
    bar->setSizeGripEnabled(false);
    auto* field = new QLabel(bar);
    field->setAlignment(Qt::AlignCenter);
    field->setTextFormat(Qt::PlainText);
    // Before the field joins the bar, which takes its height from the fields it is given.
    field->setMinimumHeight(std::max(1, lines) * field->fontMetrics().lineSpacing());
    bar->addWidget(field, 1);
    const QFontInfo shown(field->font());
    bars_[id] = Bar{bar, field, shown.pixelSize()};
}

// A bar whose window has closed is gone.
const StatusBars::Bar* StatusBars::find(int id) const {
    const auto it = bars_.find(id);
    return it == bars_.end() || !it->second.bar || !it->second.field ? nullptr : &it->second;
}

int StatusBars::height(int id) const {
    const Bar* found = find(id);
    return found ? found->bar->sizeHint().height() : 0;
}

void StatusBars::setText(int id, const QString& text) {
    const Bar* found = find(id);
    if (!found) return;
    // The field spans the bar less its margins, which the bar's own layout sets.
    const QMargins margins = found->bar->contentsMargins() + found->field->contentsMargins();
    const int width =
        found->bar->window()->width() - margins.left() - margins.right() - 2 * found->field->margin();
    found->field->setFont(fittingFont(found->field->font(), found->fullPixelSize, text, width));
    found->field->setText(text);
}
