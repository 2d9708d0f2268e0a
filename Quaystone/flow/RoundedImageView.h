#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace quaystone {

// An image drawn resizable and scaled to fit, centred, clipped to a rounded rectangle of the fitted
// image (a circle when the radius is half the side). Without an image it fills its frame with the
// placeholder colour, when it has one.
class RoundedImageView : public QWidget {
    Q_OBJECT
public:
    RoundedImageView(QImage image, double cornerRadius, QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(QImage image);
    void setPlaceholderColor(std::optional<QColor> color);
    // Clip the whole frame instead of the fitted image (a fixed icon square).
    void setClipsFrame(bool clipsFrame);

    // The fitted image is never wider than this, however wide the widget.
    void setMaximumImageWidth(double width);

    // Where the image lands in the widget.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    double radius_;
    std::optional<QColor> placeholder_;
    bool clipsFrame_ = false;
    double maximumImageWidth_ = 0;  // none
};

}  // namespace quaystone
