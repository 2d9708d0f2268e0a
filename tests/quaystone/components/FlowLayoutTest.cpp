/*
 * Tests the flow arrangement on two levels. computeFlow is a pure function: from view sizes,
 * spacing and available width, it produces rows (start and end index, x offsets, frame) and
 * overall bounds. FlowLayout places real widgets in the same rows and shifts each row and each
 * view by the layout's alignment. The widget tests set the layout geometry directly, so views are
 * placed without showing anything.
 */
#include "GuiFixture.h"

#include "components/FlowLayout.h"
#include "components/FlowResult.h"

#include <QApplication>

#include <limits>

namespace {

using namespace quaystone;

using Row = FlowResult::Row;

// With spacing 10, a view joins a row while row width + 10 + view width stays within the width,
// equality included. So 40 + 10 + 40 = 90 fits in 90, while a third view would need 140. Rows
// stack 10 apart, putting the second row at y = 30. A row never stays empty, so a view wider than
// the width sits alone.
TEST(ComputeFlow, WrapsRowsAsTheWidthAllows) {
    const std::vector<QSizeF> three(3, QSizeF(40, 20));
    struct Case {
        const char* name;
        std::vector<QSizeF> sizes;
        double width;
        QSizeF bounds;
        std::vector<Row> rows;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"width 100", three, 100, {90, 50}, {{0, 2, {0, 50}, {0, 0, 90, 20}}, {2, 3, {0}, {0, 30, 40, 20}}}},
        {"width 90 still fits two",
         three,
         90,
         {90, 50},
         {{0, 2, {0, 50}, {0, 0, 90, 20}}, {2, 3, {0}, {0, 30, 40, 20}}}},
        {"width 10: one per row",
         three,
         10,
         {40, 80},
         {{0, 1, {0}, {0, 0, 40, 20}}, {1, 2, {0}, {0, 30, 40, 20}}, {2, 3, {0}, {0, 60, 40, 20}}}},
        {"no subviews", {}, 100, {0, 0}, {}},
        {"unbounded width: one row, distinct offsets",
         three,
         inf,
         {140, 20},
         {{0, 3, {0, 50, 100}, {0, 0, 140, 20}}}},
        {"not a number counts as unbounded",
         three,
         std::numeric_limits<double>::quiet_NaN(),
         {140, 20},
         {{0, 3, {0, 50, 100}, {0, 0, 140, 20}}}},
        {"row height is the tallest", {{40, 10}, {40, 30}}, 100, {90, 30}, {{0, 2, {0, 50}, {0, 0, 90, 30}}}},
        {"a view wider than the width sticks out alone",
         {{150, 20}, {40, 20}},
         100,
         {150, 50},
         {{0, 1, {0}, {0, 0, 150, 20}}, {1, 2, {0}, {0, 30, 40, 20}}}},
    };
    for (const Case& c : cases) {
        // Each Row is compared whole: first index, one past the last index, x offsets inside the
        // row, and the row frame.
        const FlowResult result = computeFlow(c.sizes, 10.0, c.width);
        EXPECT_EQ(result.bounds, c.bounds) << c.name;
        EXPECT_EQ(result.rows, c.rows) << c.name;
    }
}

TEST(ComputeFlow, UsesTheGapsOfTheSubviewsWithoutSpacing) {
    const std::vector<QSizeF> three(3, QSizeF(40, 20));
    // With no spacing, the gap function sets each horizontal gap from the two neighbouring
    // indices; here it gives 0 + 1 + 1 = 2 between the first two views. The last argument puts the
    // second row at 20 + 4 = 24.
    const FlowResult result = computeFlow(
        three, std::nullopt, 100, [](int a, int b) { return a + b + 1.0; }, 4);
    // Gaps 2 (0 to 1) in the first row; the third view wraps (90 + 4 + 40 > 100); rows 4 apart.
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].xOffsets, (std::vector<double>{0, 42}));
    EXPECT_EQ(result.rows[1].frame, QRectF(0, 24, 40, 20));
    EXPECT_EQ(result.bounds, QSizeF(82, 44));
}

using FlowLayoutTest = GuiFixture;

// Builds a widget with a FlowLayout (spacing 10, no margins) filled with fixed-size boxes.
// setGeometry is called directly, so the views are placed at once without showing the widget.
struct Host {
    QWidget widget;
    FlowLayout* layout;
    QList<QWidget*> views;

    Host(Qt::Alignment alignment, QList<QSize> sizes, int width) {
        layout = new FlowLayout(&widget, alignment, 10.0);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QSize size : sizes) {
            QWidget* view = fixedBox(size);
            layout->addWidget(view);
            views << view;
        }
        widget.resize(width, 200);
        layout->setGeometry(QRect(0, 0, width, 200));
    }
    static QWidget* fixedBox(QSize size) {
        auto* w = new QWidget;
        w->setFixedSize(size);
        return w;
    }
};

// A row's leftover is the host width minus the row width: 200 - 90 = 110. Centring shifts the row
// by 55 and right alignment by the full 110. When the views wrap at width 100, the first row (90
// wide) moves 10 and the lone third view moves 60.
TEST_F(FlowLayoutTest, ShiftsEachRowByTheHorizontalAlignment) {
    struct Case {
        Qt::Alignment alignment;
        int firstX;
    };
    for (const Case& c : {Case{Qt::AlignLeft, 0}, Case{Qt::AlignHCenter, 55}, Case{Qt::AlignRight, 110}}) {
        // A row 90 wide in a host 200 wide.
        Host host(c.alignment | Qt::AlignVCenter, {QSize(40, 20), QSize(40, 20)}, 200);
        EXPECT_EQ(host.views[0]->geometry(), QRect(c.firstX, 0, 40, 20)) << int(c.alignment);
        EXPECT_EQ(host.views[1]->geometry(), QRect(c.firstX + 50, 0, 40, 20)) << int(c.alignment);
    }
    // Each row is shifted by its own leftover.
    Host wrapped(Qt::AlignRight, {QSize(40, 20), QSize(40, 20), QSize(40, 20)}, 100);
    EXPECT_EQ(wrapped.views[0]->geometry(), QRect(10, 0, 40, 20));
    EXPECT_EQ(wrapped.views[2]->geometry(), QRect(60, 30, 40, 20));
}

TEST_F(FlowLayoutTest, PlacesEachViewInItsRowByTheVerticalAlignment) {
    struct Case {
        Qt::Alignment alignment;
        int y;
    };
    // The row is as tall as its tallest view, 30. The 10-high view sits at 0, (30 - 10) / 2 = 10,
    // or 30 - 10 = 20, while the 30-high view fills the row at y = 0.
    for (const Case& c : {Case{Qt::AlignTop, 0}, Case{Qt::AlignVCenter, 10}, Case{Qt::AlignBottom, 20}}) {
        Host host(Qt::AlignLeft | c.alignment, {QSize(40, 10), QSize(40, 30)}, 200);
        EXPECT_EQ(host.views[0]->geometry(), QRect(0, c.y, 40, 10)) << int(c.alignment);
        EXPECT_EQ(host.views[1]->geometry(), QRect(50, 0, 40, 30)) << int(c.alignment);
    }
}

TEST_F(FlowLayoutTest, MeasuresHeightForWidthAndAnUnspecifiedWidthAsTen) {
    Host host(Qt::AlignCenter, {QSize(40, 20), QSize(40, 20), QSize(40, 20)}, 100);
    EXPECT_TRUE(host.layout->hasHeightForWidth());
    // Three 40-wide views need two rows at width 100 (20 + 10 + 20 = 50) but fit in one row at
    // width 200.
    EXPECT_EQ(host.layout->heightForWidth(100), 50);
    EXPECT_EQ(host.layout->heightForWidth(200), 20);
    // The size hint measures at width 10, forcing one view per row: 40 wide and 3 * 20 + 2 * 10 =
    // 80 high.
    EXPECT_EQ(host.layout->sizeHint(), QSize(40, 80));
}

}  // namespace
