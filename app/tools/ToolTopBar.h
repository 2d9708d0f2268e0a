#pragma once

#include <QWidget>

class QHBoxLayout;

namespace lumaveil {

class BarGroup;

// The frame every tool top bar shares: a row 44 pt high, 4 pt in from the sides, with 2 pt and then
// 6 pt more below it. Groups sit at the leading or trailing edge around a flexible space.
class ToolTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr int totalHeight = rowHeight + 6;

    explicit ToolTopBar(QWidget* parent = nullptr);

protected:
    void addGroup(BarGroup* group);
    void addFlexibleSpace();

private:
    QHBoxLayout* row_;
};

}  // namespace lumaveil
