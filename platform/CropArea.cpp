/*
 * Shows one image turned and straightened, scaled to fit inside a margin, and lets the mouse move
 * and resize a cut over it. Every edit (reset, rotate, straighten, setCropRect or a drag) rewrites
 * info_, passes the cut through CropGeometry::fittedToPicture so it stays on the spun picture,
 * repaints and emits infoChanged. displayScale and displayOrigin convert between frame and widget
 * pixels and are recomputed from the widget's current size on each use. A drag runs press, move,
 * release: the press fixes the handle and starting rect, and each move rebuilds the cut from them.
 */
#include "CropArea.h"

#include "CropGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// std::clamp with an empty range is undefined; a cut already below the minimum keeps its lower bound.
qreal bounded(qreal value, qreal low, qreal high) { return std::max(low, std::min(value, high)); }

}  // namespace

CropArea::CropArea(const QImage& image, qreal minimumCropSide, QWidget* parent)
    : QWidget(parent), image_(image), minimumSide_(minimumCropSide) {
    setMouseTracking(true);
    setMinimumSize(int(2 * margin + 40), int(2 * margin + 40));
    reset();
}

QSizeF CropArea::frameSize() const { return CropGeometry::frameSize(image_.size(), info_.quarterTurns); }

void CropArea::reset() {
    // No turns, no angle, and a cut covering the whole source: a 400x300 image gives (0, 0, 400,
    // 300).
    info_ = CropInfo{0, 0, QRectF(QPointF(0, 0), QSizeF(image_.size()))};
    update();
    emit infoChanged();
}

void CropArea::rotateQuarterTurn() {
    // The cut turns with the picture: a point (x, y) of the old frame lands on (H - y, x).
    const qreal oldHeight = frameSize().height();
    const QRectF r = info_.cropRect;
    info_.quarterTurns = CropGeometry::normalizedTurns(info_.quarterTurns + 1);
    // Example: in a 400x300 frame, the cut (0, 0, 100, 50) becomes x 300 - 50 = 250, y 0, size
    // 50x100 in the new 300x400 frame.
    info_.cropRect = QRectF(QPointF(oldHeight - r.bottom(), r.left()), QSizeF(r.height(), r.width()));
    info_.cropRect = CropGeometry::fittedToPicture(info_.cropRect, frameSize(), info_.straightenAngle);
    update();
    emit infoChanged();
}

void CropArea::setStraightenAngle(qreal degrees) {
    info_.straightenAngle = std::clamp(degrees, -CropGeometry::maxStraightenAngle, CropGeometry::maxStraightenAngle);
    info_.cropRect = CropGeometry::fittedToPicture(info_.cropRect, frameSize(), info_.straightenAngle);
    update();
    emit infoChanged();
}

void CropArea::setCropRect(const QRectF& rect) {
    const QRectF frame(QPointF(0, 0), frameSize());
    // Normalised so a backwards rect still counts, and intersected with the frame before being
    // fitted to the spun picture.
    info_.cropRect = CropGeometry::fittedToPicture(rect.normalized() & frame, frameSize(), info_.straightenAngle);
    update();
    emit infoChanged();
}

qreal CropArea::displayScale() const {
    const QSizeF frame = frameSize();
    // With an empty frame, and below for a widget smaller than its margins, the scale falls back
    // to 1 so the divisions elsewhere never use zero.
    if (frame.isEmpty()) return 1;
    // The tighter axis decides. Widget 548x448, frame 400x300: 500/400 = 1.25 and 400/300 ≈ 1.33,
    // so 1.25, and the shown frame of 500x375 starts at (24, 36.5).
    const qreal scale = std::min((width() - 2 * margin) / frame.width(), (height() - 2 * margin) / frame.height());
    return scale > 0 ? scale : 1;
}

QPointF CropArea::displayOrigin() const {
    const QSizeF shown = frameSize() * displayScale();
    return QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2);
}

QPointF CropArea::frameToWidget(const QPointF& p) const { return displayOrigin() + p * displayScale(); }

QPointF CropArea::widgetToFrame(const QPointF& p) const { return (p - displayOrigin()) / displayScale(); }

QPointF CropArea::handlePosition(Handle handle) const {
    const QRectF r = info_.cropRect;
    switch (handle) {
    case Handle::topLeft: return frameToWidget(r.topLeft());
    case Handle::top: return frameToWidget(QPointF(r.center().x(), r.top()));
    case Handle::topRight: return frameToWidget(r.topRight());
    case Handle::right: return frameToWidget(QPointF(r.right(), r.center().y()));
    case Handle::bottomRight: return frameToWidget(r.bottomRight());
    case Handle::bottom: return frameToWidget(QPointF(r.center().x(), r.bottom()));
    case Handle::bottomLeft: return frameToWidget(r.bottomLeft());
    case Handle::left: return frameToWidget(QPointF(r.left(), r.center().y()));
    case Handle::inside:
    case Handle::none: break;
    }
    return frameToWidget(r.center());
}

CropArea::Handle CropArea::handleAt(const QPointF& widgetPos) const {
    // Corners are tried before edge midpoints, so on a cut small enough for their reach squares to
    // overlap, the corner wins.
    constexpr Handle edges[] = {Handle::topLeft,     Handle::topRight, Handle::bottomRight, Handle::bottomLeft,
                                Handle::top,         Handle::right,    Handle::bottom,      Handle::left};
    for (Handle h : edges) {
        const QPointF d = handlePosition(h) - widgetPos;
        if (std::abs(d.x()) <= handleReach && std::abs(d.y()) <= handleReach) return h;
    }
    // A point away from every handle grabs the whole cut if it lies on the shown cut, and grabs
    // nothing otherwise.
    const QRectF shown(frameToWidget(info_.cropRect.topLeft()), frameToWidget(info_.cropRect.bottomRight()));
    return shown.contains(widgetPos) ? Handle::inside : Handle::none;
}

QRectF CropArea::dragged(const QPointF& delta) const {
    const QSizeF frame = frameSize();
    // A frame smaller than the configured minimum lowers the minimum, so a tiny image can still be
    // cut.
    const qreal minSide = std::min({minimumSide_, frame.width(), frame.height()});
    // Always starts from the rect at the press plus the total offset since then, so clamping in
    // one move does not carry into the next.
    QRectF r = dragStartRect_;
    if (dragHandle_ == Handle::inside) {
        r.translate(delta);
        r.moveLeft(bounded(r.left(), 0.0, frame.width() - r.width()));
        r.moveTop(bounded(r.top(), 0.0, frame.height() - r.height()));
        return r;
    }
    const bool movesLeft = dragHandle_ == Handle::topLeft || dragHandle_ == Handle::left || dragHandle_ == Handle::bottomLeft;
    const bool movesRight = dragHandle_ == Handle::topRight || dragHandle_ == Handle::right || dragHandle_ == Handle::bottomRight;
    const bool movesTop = dragHandle_ == Handle::topLeft || dragHandle_ == Handle::top || dragHandle_ == Handle::topRight;
    const bool movesBottom = dragHandle_ == Handle::bottomLeft || dragHandle_ == Handle::bottom || dragHandle_ == Handle::bottomRight;
    // Each moving edge stops at the frame and at minSide from the opposite edge. Left 100, right
    // 300, minSide 16, delta.x 250: the left edge becomes min(350, 284) = 284, leaving a 16-pixel
    // cut.
    if (movesLeft) r.setLeft(bounded(r.left() + delta.x(), 0.0, r.right() - minSide));
    if (movesRight) r.setRight(bounded(r.right() + delta.x(), r.left() + minSide, frame.width()));
    if (movesTop) r.setTop(bounded(r.top() + delta.y(), 0.0, r.bottom() - minSide));
    if (movesBottom) r.setBottom(bounded(r.bottom() + delta.y(), r.top() + minSide, frame.height()));
    return r;
}

void CropArea::mousePressEvent(QMouseEvent* event) {
    // A press off the cut sets none, and later moves then do nothing until the next press.
    if (event->button() != Qt::LeftButton) return;
    dragHandle_ = handleAt(event->position());
    dragStart_ = event->position();
    dragStartRect_ = info_.cropRect;
}

void CropArea::mouseMoveEvent(QMouseEvent* event) {
    if (dragHandle_ == Handle::none) return;
    // Widget pixels become frame pixels: 50 widget pixels at scale 1.25 move the cut by 40.
    const QPointF delta = (event->position() - dragStart_) / displayScale();
    info_.cropRect = CropGeometry::fittedToPicture(dragged(delta), frameSize(), info_.straightenAngle);
    update();
    emit infoChanged();
}

void CropArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragHandle_ == Handle::none) return;
    mouseMoveEvent(event);
    dragHandle_ = Handle::none;
}

void CropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0));
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(displayOrigin());
    painter.scale(displayScale(), displayScale());
    // Composed after the origin and scale, so drawImage at (0, 0) in source pixels lands turned
    // and straightened. The save and restore return the overlay to widget coordinates.
    painter.setTransform(CropGeometry::sourceToFrame(image_.size(), info_.quarterTurns, info_.straightenAngle), true);
    painter.drawImage(QPointF(0, 0), image_);
    painter.restore();

    // Dim everything outside the cut, then outline it and mark the handles.
    const QRectF cut(frameToWidget(info_.cropRect.topLeft()), frameToWidget(info_.cropRect.bottomRight()));
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    outside.addRect(cut);
    // The path's default odd-even fill leaves the inner rect unfilled, so only the ring between
    // the widget edge and the cut is dimmed.
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setPen(QPen(QColor(255, 255, 255), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cut);
    painter.setBrush(QColor(255, 255, 255));
    for (Handle h : {Handle::topLeft, Handle::top, Handle::topRight, Handle::right, Handle::bottomRight, Handle::bottom,
                     Handle::bottomLeft, Handle::left})
        painter.drawEllipse(handlePosition(h), 5, 5);
}

}  // namespace platform
