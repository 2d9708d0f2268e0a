/*
 * Checks quaystone::withPriority, which sets a widget's size-policy stretch for the chosen
 * orientations and returns that same widget. The row helper puts two boxes in a margin-free,
 * spacing-free horizontal layout in a 300 x 200 window, so their widths add to exactly 300 and the
 * split shows the stretch ratio alone.
 */
#include "GuiFixture.h"

#include "components/LayoutPriority.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using quaystone::withPriority;

// Two plain boxes side by side in a 300 x 200 window, each made by `make`.
template <class Make>
std::pair<QWidget*, QWidget*> row(QWidget& window, Make make) {
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // make is called with 0 and then 1, so the caller's lambda can give each box its own priority.
    QWidget* first = make(0);
    QWidget* second = make(1);
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(300, 200);
    window.show();
    // activate() applies the geometry now instead of on a later layout event.
    layout->activate();
    return {first, second};
}

TEST(LayoutPriority, ReturnsTheSameWidgetSoItChainsAndTheLastCallWins) {
    QLabel label;
    // With no orientation given, the inner call sets horizontal stretch 3. The outer call sets
    // only vertical stretch 1, so both values remain.
    QLabel* chained = withPriority(withPriority(&label, 3), 1, Qt::Vertical);
    EXPECT_EQ(chained, &label);
    EXPECT_EQ(label.sizePolicy().horizontalStretch(), 3);
    EXPECT_EQ(label.sizePolicy().verticalStretch(), 1);
    // The stretch a layout takes is 0 to 255.
    EXPECT_EQ(withPriority(&label, 1000)->sizePolicy().horizontalStretch(), 255);
    EXPECT_EQ(withPriority(&label, -4)->sizePolicy().verticalStretch(), 0);
}

TEST(LayoutPriority, ChangesHowALayoutSharesItsRoom) {
    const struct {
        const char* name;
        int first, second;
        Qt::Orientations orientations;
        int firstWidth;
    } cases[] = {
        {"no priority: equal halves", -1, -1, Qt::Horizontal, 150},
        {"two to one", 2, 1, Qt::Horizontal, 200},
        {"one to three", 1, 3, Qt::Horizontal | Qt::Vertical, 75},
        {"only the vertical priority set: the row still halves", 2, 1, Qt::Vertical, 150},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto [first, second] = row(window, [&](int index) {
            auto* box = new QWidget;
            const int priority = index == 0 ? c.first : c.second;
            return priority < 0 ? box : withPriority(box, priority, c.orientations);
        });
        EXPECT_EQ(first->width(), c.firstWidth) << c.name;
        EXPECT_EQ(first->width() + second->width(), 300) << c.name;
    }
}

TEST(LayoutPriority, WorksDownAColumnToo) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A vertical 1:3 split of the 400-point column gives 100 for the top and 300 for the bottom.
    QWidget* top = withPriority(new QWidget, 1, Qt::Vertical);
    QWidget* bottom = withPriority(new QWidget, 3, Qt::Vertical);
    column->addWidget(top);
    column->addWidget(bottom);
    window.resize(100, 400);
    window.show();
    column->activate();
    EXPECT_EQ(top->height(), 100);
    EXPECT_EQ(bottom->height(), 300);
}

}  // namespace
