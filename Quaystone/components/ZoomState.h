#pragma once

namespace quaystone {

// One zoom gesture's arithmetic: the scale may run past the limits while the gesture lasts and
// bounces back into 1...20 when it ends; only then is "zoomed" (scale other than 1) decided.
class ZoomState {
public:
    static constexpr double minimumScale = 1;
    static constexpr double maximumScale = 20;

    double scale() const { return scale_; }
    bool isZooming() const { return zooming_; }
    bool isZoomed() const { return scale_ != minimumScale; }

    void begin();
    // Scale relative to the scale when the gesture began; a factor that is not a finite positive
    // number is ignored.
    void update(double factor);
    // Settles into the limits and returns the final scale.
    double end();

    // The settled scale of any raw scale: clamped, and 1 when it is not a number.
    static double settled(double scale);

private:
    double scale_ = minimumScale;
    double startScale_ = minimumScale;
    bool zooming_ = false;
};

}  // namespace quaystone
