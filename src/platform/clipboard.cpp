#include "platform/clipboard.h"

#include "codec/dib_encoder.h"
#include "codec/png_encoder.h"
#include "core/picture_memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <new>

namespace {

const QString bmpType = QStringLiteral("image/bmp");
const QString pngType = QStringLiteral("image/png");

// The picture as the copy saw it. Its pixels are shared with the viewer's picture until the viewer writes
// there, and the viewer then writes into a copy of its own, so the snapshot costs nothing until then.
// A paster that asks for a format gets it encoded then; asking again, or a clipboard manager saving every
// format at exit, gets the same bytes. An encoding that fails for lack of memory answers with nothing and
// is tried again at the next request.
class PictureMimeData : public QMimeData {
  public:
    PictureMimeData(QImage picture, QByteArray bmpMemory)
        : picture_(std::move(picture)), bmp_(std::move(bmpMemory)) {}

    QStringList formats() const override { return {bmpType, pngType}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == bmpType || mimeType == pngType;
    }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        if (mimeType == bmpType) return bmp();
        if (mimeType == pngType) return png();
        return {};
    }

  private:
    QByteArray bmp() const {
        if (!bmpWritten_) {
            // The memory was taken when the copy was made; a block lost to an earlier failure is taken anew.
            if (bmp_.isEmpty()) bmp_ = reserveBmp(picture_);
            bmpWritten_ = !bmp_.isEmpty() && writeBmp(picture_, bmp_);
        }
        return bmpWritten_ ? bmp_ : QByteArray();
    }
    QByteArray png() const {
        if (png_.isEmpty()) png_ = encodePng(picture_);
        return png_;
    }

    const QImage picture_;
    mutable QByteArray bmp_;
    mutable bool bmpWritten_ = false;
    mutable QByteArray png_;
};

} // namespace

std::unique_ptr<QMimeData> pictureMimeData(const QImage& image) {
    if (image.isNull()) return nullptr;
    try {
        const QImage picture = asRgb32(image);
        // The largest encoding's memory is taken now: a copy that cannot have it changes nothing.
        QByteArray bmpMemory = reserveBmp(picture);
        if (picture.isNull() || bmpMemory.isEmpty()) return nullptr;
        return std::make_unique<PictureMimeData>(picture, std::move(bmpMemory));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool putPictureOnClipboard(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    std::unique_ptr<QMimeData> data = pictureMimeData(image);
    if (!data) return false;
    // The clipboard owns what it is given.
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    return true;
}
