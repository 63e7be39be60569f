#pragma once
// The image views by gadget number: each shows one image of the store and reports clicks on it as
// gadget events.
#include "platform/event_queue.h"
#include "platform/image_store.h"

#include <QPointer>
#include <map>

class ImageView;
class QWidget;

class GadgetViews {
  public:
    GadgetViews(ImageStore& images, EventQueue& events) : images_(images), events_(events) {}

    bool exists(int gadget) const { return view(gadget) != nullptr; }
    // A view at (x, y) in the parent, owned by it; a gadget number already in use makes nothing.
    void create(int gadget, QWidget* parent, int x, int y, int imageId);
    void setImage(int gadget, int imageId);
    ImageView* view(int gadget) const;

  private:
    ImageStore& images_;
    EventQueue& events_;
    std::map<int, QPointer<ImageView>> views_;
};
