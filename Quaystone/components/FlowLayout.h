#pragma once

#include "FlowResult.h"

#include <QLayout>
#include <QList>

#include <optional>

namespace quaystone {

// Wrapping rows of widgets at their ideal sizes (tags, chips). Each row sits as a block by the
// horizontal part of the alignment; each widget sits in its row by the vertical part. Without an
// explicit spacing the style's spacing between the widgets' control types decides.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, Qt::Alignment alignment = Qt::AlignCenter,
                        std::optional<double> spacing = std::nullopt);
    ~FlowLayout() override;

    Qt::Alignment flowAlignment() const { return flowAlignment_; }
    void setFlowAlignment(Qt::Alignment alignment);
    std::optional<double> flowSpacing() const { return flowSpacing_; }
    void setFlowSpacing(std::optional<double> spacing);

    // The rows for a content width, as placing and measuring compute them.
    FlowResult flow(double width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Measured for an unspecified width, which counts as 10.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    static constexpr double unspecifiedWidth = 10;

private:
    std::vector<QSizeF> idealSizes() const;
    double styleGap(int previous, int next, Qt::Orientation orientation) const;
    QSize measured(double contentWidth) const;

    QList<QLayoutItem*> items_;
    Qt::Alignment flowAlignment_;
    std::optional<double> flowSpacing_;
};

}  // namespace quaystone
