#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace quaystone {

// An avatar of the library's resources ("Memoji/" + name) fitted into 40 points, padded 4 on a
// coloured disc of 48, with an optional ring drawn inside the disc's edge.
class AvatarDisc : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 48;

    AvatarDisc(const QString& name, const QColor& background, std::optional<QColor> ring,
               QWidget* parent = nullptr);

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QColor background_;
    std::optional<QColor> ring_;
};

}  // namespace quaystone
