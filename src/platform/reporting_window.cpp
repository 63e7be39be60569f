#include "platform/reporting_window.h"

#include "core/file_uri.h"
#include "core/native_name.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <sys/stat.h>

namespace {

bool isFolder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The first local file among dropped URLs; empty when there is none, so the drop is refused. The list is
// read as the bytes it came in: QUrl would decode an escaped byte that is not UTF-8 to U+FFFD, a name
// that is not there.
QString droppedFile(const QMimeData* data) {
    static const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList)) return {};
    for (const QByteArray& path : localPathsOfUriList(data->data(uriList)))
        if (!isFolder(path)) return nameFromNative(path);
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
