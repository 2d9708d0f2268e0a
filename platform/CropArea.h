#pragma once

#include "CropInfo.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace platform {

// The cropper's working surface: the turned and straightened picture fitted into the widget, with
// the cut drawn over it. The cut moves by its inside and resizes by eight handles.
class CropArea : public QWidget {
    Q_OBJECT
public:
    enum class Handle { none, topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left, inside };
    static constexpr qreal margin = 24;
    static constexpr qreal handleReach = 14;  // widget pixels around a handle that grab it

    explicit CropArea(const QImage& image, qreal minimumCropSide, QWidget* parent = nullptr);

    const CropInfo& info() const { return info_; }
    QSizeF frameSize() const;

    // The whole picture again, unturned and straight.
    void reset();
    void rotateQuarterTurn();
    void setStraightenAngle(qreal degrees);
    void setCropRect(const QRectF& rect);

    // Between frame pixels and widget coordinates.
    QPointF frameToWidget(const QPointF& p) const;
    QPointF widgetToFrame(const QPointF& p) const;
    QPointF handlePosition(Handle handle) const;
    Handle handleAt(const QPointF& widgetPos) const;

signals:
    void infoChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal displayScale() const;
    QPointF displayOrigin() const;
    QRectF dragged(const QPointF& delta) const;

    QImage image_;
    qreal minimumSide_;
    CropInfo info_;
    Handle dragHandle_ = Handle::none;
    QPointF dragStart_;
    QRectF dragStartRect_;
};

}  // namespace platform
