#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QVariantAnimation>

namespace quaystone {

// The pressed look: the widget shrinks to 95 % about its centre, then loses saturation to 0.8.
// Changes of the pressed flag ease in; with animations off they apply at once.
class PressedEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit PressedEffect(QObject* parent = nullptr);

    void setPressed(bool pressed);
    bool isPressed() const { return pressed_; }

    // 0 released ... 1 pressed, as animated.
    double progress() const { return progress_; }
    double scale() const { return 1.0 - 0.05 * progress_; }
    double saturation() const { return 1.0 - 0.2 * progress_; }

    // Luminance-preserving saturation of premultiplied pixels; 1 leaves the image as it is.
    static void applySaturation(QImage& image, double saturation);

protected:
    void draw(QPainter* painter) override;

private:
    void setProgress(double progress);

    bool pressed_ = false;
    double progress_ = 0.0;
    QVariantAnimation animation_;
};

}  // namespace quaystone
