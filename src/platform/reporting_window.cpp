#include "platform/reporting_window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The first local file among dropped URLs; empty when there is none, so the drop is refused.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isDir()) return path;
    }
    return {};
}

void acceptFileDrag(QDropEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) event->ignore();
    else event->acceptProposedAction();
}

} // namespace

void ReportingWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    events_.post(CloseEvent{id_});
}

void ReportingWindow::dragEnterEvent(QDragEnterEvent* event) { acceptFileDrag(event); }
void ReportingWindow::dragMoveEvent(QDragMoveEvent* event) { acceptFileDrag(event); }

void ReportingWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    events_.post(DropEvent{path});
}
