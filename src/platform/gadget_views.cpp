/*
 * Keeps image views by gadget number. The parent widget owns each view; once one is destroyed its
 * QPointer reads null, so the number can be used again.
 */
#include "platform/gadget_views.h"

#include "platform/image_view.h"

void GadgetViews::create(int gadget, QWidget* parent, int x, int y, int imageId) {
    if (!parent || exists(gadget)) return;
    auto* shown = new ImageView(parent);
    shown->move(x, y);
    shown->setClickHandler([this, gadget](QPoint at) { events_.post(GadgetEvent{gadget, at.x(), at.y()}); });
    views_[gadget] = shown;
    setImage(gadget, imageId);
    shown->show();
}

void GadgetViews::setImage(int gadget, int imageId) {
    // The view gets a function that looks the image up by id at each call, not a fixed picture.
    if (ImageView* shown = view(gadget))
        shown->setSource([this, imageId] { return images_.handle(imageId); });
}

ImageView* GadgetViews::view(int gadget) const {
    const auto it = views_.find(gadget);
    return it == views_.end() ? nullptr : it->second.data();
}
