#pragma once

#include <QWidget>

namespace lumaveil {

// What a drag that holds a picture shows over the editor area until it drops or leaves: a tinted
// area inside a rounded border in the accent colour. It takes no mouse or drop events itself.
class DropHighlight : public QWidget {
    Q_OBJECT
public:
    explicit DropHighlight(QWidget* parent);

    // Over `area` (the parent's coordinates), raised above everything else.
    void showOver(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumaveil
