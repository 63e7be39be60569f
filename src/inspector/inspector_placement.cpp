#include "inspector/inspector_placement.h"

#include <algorithm>

namespace {

// The nearest start on one axis that keeps [start, start + length) inside [low, low + span); a length
// larger than the span starts at low.
int clampStart(int start, int length, int low, int span) {
    return std::max(low, std::min(start, low + span - length));
}

QPoint movedInside(QPoint corner, const QSize& frame, const QRect& area) {
    return {clampStart(corner.x(), frame.width(), area.x(), area.width()),
            clampStart(corner.y(), frame.height(), area.y(), area.height())};
}

qint64 squaredDistance(QPoint a, QPoint b) {
    const qint64 dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

} // namespace

QPoint inspectorPlacement(const QRect& available, const QRect& mainFrame, const QSize& inspectorFrame) {
    const QPoint right(mainFrame.x() + mainFrame.width(), mainFrame.y());
    const QPoint left(mainFrame.x() - inspectorFrame.width(), mainFrame.y());
    const QPoint rightInside = movedInside(right, inspectorFrame, available);
    const QPoint leftInside = movedInside(left, inspectorFrame, available);
    // A place that fits needs no move, so the right side wins whenever it fits, the left one next.
    if (squaredDistance(leftInside, left) < squaredDistance(rightInside, right)) return leftInside;
    return rightInside;
}
