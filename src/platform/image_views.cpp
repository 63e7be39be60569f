/*
 * Keeps one image widget per gadget number and turns its left presses into events; the widget
 * looks its picture up by image id.
 */
#include "platform/image_views.h"

#include "platform/image_view.h"

void ImageViews::create(int gadget, QWidget* parent, int x, int y, int imageId) {
    if (!parent || exists(gadget)) return;
    auto* shown = new ImageView(parent);
    shown->move(x, y);
    shown->setClickHandler([this, gadget](GadgetAction action, QPoint at) {
        events_.post(GadgetEvent{gadget, action, at.x(), at.y()});
    });
    // Registered before setImage, which finds the widget through view() and would otherwise do
    // nothing.
    views_[gadget] = shown;
    setImage(gadget, imageId);
    shown->show();
}

void ImageViews::setImage(int gadget, int imageId) {
    if (ImageView* shown = view(gadget))
        shown->setSource([this, imageId] { return images_.handle(imageId); });
}

ImageView* ImageViews::view(int gadget) const {
    const auto it = views_.find(gadget);
    return it == views_.end() ? nullptr : it->second.data();
}
