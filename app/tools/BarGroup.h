#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;

namespace lumaveil {

// A group of controls on a tool top bar: a row padded 10 pt at the sides and 4 pt above and below,
// on the secondary asset colour, rounded by 8.
class BarGroup : public QWidget {
    Q_OBJECT
public:
    explicit BarGroup(QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    // A thin vertical rule between two controls.
    QFrame* addDivider();
    QHBoxLayout* row() const { return row_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};

}  // namespace lumaveil
