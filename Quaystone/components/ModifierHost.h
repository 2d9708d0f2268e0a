#pragma once

#include <QWidget>

namespace quaystone {

// A transparent box around one widget. A widget holds a single graphics effect, so a second
// effect-based modifier wraps the widget in a host and puts its effect there.
class ModifierHost : public QWidget {
    Q_OBJECT
public:
    explicit ModifierHost(QWidget* content);

    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};

}  // namespace quaystone
