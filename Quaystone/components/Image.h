#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quaystone {

// What a view shows as its picture: a system symbol by name or a bitmap. Drawn resizable and
// scaled to fit its frame.
class Image {
public:
    Image() = default;
    static Image systemName(const QString& name);
    static Image bitmap(const QImage& image);

    bool isNull() const;
    QString systemName() const { return name_; }

    // Fitted into target, centred; a tint recolours the coverage (white symbols on tiles).
    void paint(QPainter& painter, const QRectF& target, std::optional<QColor> tint = std::nullopt) const;

    bool operator==(const Image&) const = default;

private:
    QString name_;
    QImage image_;
};

}  // namespace quaystone
