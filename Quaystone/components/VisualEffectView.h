#pragma once

#include "VisualEffect.h"

#include <QWidget>

namespace quaystone {

// Shows a visual effect over its area. The effect is set anew on every update, and the view repaints
// when the appearance changes.
class VisualEffectView : public QWidget {
    Q_OBJECT
public:
    explicit VisualEffectView(VisualEffect effect, QWidget* parent = nullptr);

    const VisualEffect& effect() const { return effect_; }
    void setEffect(const VisualEffect& effect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VisualEffect effect_;
};

}  // namespace quaystone
