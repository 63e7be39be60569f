#pragma once
// 24-bit images addressed by number, and the drawing operations on them. Pixels are kept as
// QImage::Format_RGB32 and every colour is written exactly; an operation on an empty number does nothing.
#include "core/colour.h"
#include "platform/object_ids.h"

#include <QImage>
#include <array>
#include <optional>

class ImageStore {
  public:
    // Every pixel black; an image already under the number is freed first.
    void create(int id, int width, int height);
    bool exists(int id) const;
    void free(int id);
    int width(int id) const;
    int height(int id) const;
    // Nearest-neighbour; the same size changes nothing, otherwise the image gets new storage.
    void resize(int id, int width, int height);
    // A new image under dest, black wherever the rectangle lies outside the source.
    void crop(int source, int dest, int x, int y, int width, int height);
    // Puts a finished picture under the number, replacing what was there.
    void store(int id, QImage pixels);

    void startDrawing(int id);
    void stopDrawing();
    void fillBox(int x, int y, int width, int height, Colour colour);
    void line(int x1, int y1, int x2, int y2, Colour colour);
    void plot(int x, int y, Colour colour);
    Colour readPixel(int x, int y) const;

    // What an image view is given: the stored pixels, or null when no image is stored.
    const QImage* handle(int id) const;
    QImage* pixels(int id);

  private:
    struct Stored {
        QImage pixels;
        int width = 0;
        int height = 0;
    };
    static bool validId(int id) { return id >= 0 && id < imageCount; }
    Stored* drawn();
    // Empties the number, handing its pixels back for reuse.
    void drop(int id);

    std::array<std::optional<Stored>, imageCount> images_;
    int drawing_ = -1;
};
