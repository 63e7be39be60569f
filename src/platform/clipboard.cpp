#include "platform/clipboard.h"

#include "platform/dib_encoder.h"
#include "platform/png_encoder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QMimeData* pictureMimeData(const QImage& image) {
    auto* data = new QMimeData;
#ifdef Q_OS_WIN
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"DeviceIndependentBitmap\""),
                  encodeDib(image));
#else
    data->setData(QStringLiteral("image/bmp"), encodeBmp(image));
    data->setData(QStringLiteral("image/png"), encodePng(image));
#endif
    return data;
}

void putPictureOnClipboard(const QImage& image) {
    if (image.isNull()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->setMimeData(pictureMimeData(image), QClipboard::Clipboard);
}
