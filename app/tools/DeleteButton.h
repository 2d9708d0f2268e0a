#pragma once

#include <QAbstractButton>

namespace lumaveil {

// The top bar's red capsule: a trash icon and "Delete" in white, 36 pt high, 12 pt in from its ends.
class DeleteButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DeleteButton(QWidget* parent = nullptr);

    // The capsule's red in the current appearance, only as much darker as the white text on it needs to
    // read (4.5:1).
    static QColor fillColor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumaveil
