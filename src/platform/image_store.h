#pragma once
// 24-bit images addressed by number. Pixels are kept as QImage::Format_RGB32 and every colour is written
// exactly; an operation on an empty number does nothing. An image whose memory cannot be had is not
// stored: the number is then empty, as though it had been freed.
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
    // Nearest-neighbour; the same size changes nothing, otherwise the image gets new storage.
    void resize(int id, int width, int height);
    // A new image under dest, black wherever the rectangle lies outside the source.
    void crop(int source, int dest, int x, int y, int width, int height);
    // Puts a finished picture under the number, replacing what was there.
    void store(int id, QImage pixels);

    // What an image view is given: the stored pixels, or null when no image is stored.
    const QImage* handle(int id) const;
    // Every pixel of exactly `from` becomes `to`; no other pixel changes. A picture a copy still shares is
    // written anew in the same pass, so the copy keeps what it saw; when that memory cannot be had, the
    // image is dropped.
    void replaceColour(int id, Colour from, Colour to);
    // How many pictures have been put under the number so far (made, resized, cropped or stored): what a
    // redraw costs can be counted.
    int picturesKept(int id) const { return validId(id) ? kept_[id] : 0; }

  private:
    struct Stored {
        QImage pixels;
        int width = 0;
        int height = 0;
    };
    static bool validId(int id) { return id >= 0 && id < imageCount; }
    // Empties the number, handing its pixels back for reuse.
    void drop(int id);
    // Stores a picture made for the number, unless its memory could not be had.
    void keep(int id, QImage pixels, int width, int height);

    std::array<std::optional<Stored>, imageCount> images_;
    std::array<int, imageCount> kept_{};
};
