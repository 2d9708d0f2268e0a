#pragma once

#include "Color.h"
#include "RoundedCorner.h"

#include <QGraphicsEffect>

#include <optional>

namespace quaystone {

// Clips a widget to a rounded rectangle (antialiased, non-zero fill) and optionally strokes a
// 1-point border half a point inside the clip, so the whole line stays visible.
class RoundedClipEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit RoundedClipEffect(RoundedCorner shape, QObject* parent = nullptr);

    RoundedCorner shape() const { return shape_; }
    void setShape(RoundedCorner shape);
    void setBorder(std::optional<Color> color);

protected:
    void draw(QPainter* painter) override;

private:
    RoundedCorner shape_;
    std::optional<Color> border_;
};

}  // namespace quaystone
