#include "platform/status_bars.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

void StatusBars::create(int id, QMainWindow* window) {
    if (!window || find(id)) return;
    QStatusBar* bar = window->statusBar();
    // A size grip would take room from the text, and the window has a fixed size anyway.
    bar->setSizeGripEnabled(false);
    auto* field = new QLabel(bar);
    field->setAlignment(Qt::AlignCenter);
    field->setTextFormat(Qt::PlainText);
    bar->addWidget(field, 1);
    bars_[id] = Bar{bar, field};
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
    if (const Bar* found = find(id)) found->field->setText(text);
}

QString StatusBars::text(int id) const {
    const Bar* found = find(id);
    return found ? found->field->text() : QString();
}
