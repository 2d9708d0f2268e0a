#pragma once

#include <QGraphicsEffect>

#include <functional>

namespace quaystone {

// Shows the widget everywhere except where the mask draws opaque pixels (destination-out).
class InverseMaskEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using MaskPainter = std::function<void(QPainter&, const QRectF&)>;
    explicit InverseMaskEffect(MaskPainter mask, QObject* parent = nullptr);

protected:
    void draw(QPainter* painter) override;

private:
    MaskPainter mask_;
};

}  // namespace quaystone
