#pragma once

#include <QAbstractButton>
#include <QString>

namespace quaystone {

// One palette swatch: a 22 px disc of the hex colour in a 30 px square, ringed 1 px along the square's
// edge in the label colour when selected.
class ColorCell : public QAbstractButton {
    Q_OBJECT
public:
    ColorCell(QString hex, bool isSelected, QWidget* parent = nullptr);

    const QString& hex() const { return hex_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return QSize(side, side); }

    static constexpr int side = 30;
    static constexpr int discInset = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString hex_;
    bool isSelected_;
};

}  // namespace quaystone
