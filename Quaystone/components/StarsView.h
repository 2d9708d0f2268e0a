#pragma once

#include <QWidget>

#include <optional>

namespace quaystone {

// A star rating: a centred row of total outlined stars, covered from the leading edge by filled
// stars over value / total of the row's width (spacing included), so fractions show part-stars.
class StarsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double defaultSpacing = 8;
    static constexpr double defaultStarSide = 17;  // the body text size

    StarsView(double value, int total, std::optional<double> spacing = std::nullopt,
              QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    int total() const { return total_; }
    void setStarSide(double side);

    // The row as laid out; a non-positive total shows no stars.
    QRectF rowRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static double rowWidth(int total, double starSide, double spacing);
    // Never divides by a zero total and stays within the row, whatever the value.
    static double fillWidth(double value, int total, double rowWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRow(class QPainter& painter, const QRectF& row, const QString& symbol) const;

    double value_;
    int total_;
    double spacing_;
    double starSide_ = defaultStarSide;
};

}  // namespace quaystone
