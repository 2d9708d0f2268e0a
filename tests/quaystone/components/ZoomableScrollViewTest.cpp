#include "GuiFixture.h"

#include "components/ZoomState.h"
#include "components/ZoomableScrollView.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QPointer>
#include <QWheelEvent>

#include <limits>

namespace {

using namespace quaystone;

TEST(ZoomState, SettlesIntoOneToTwentyWhenAZoomEnds) {
    struct Case {
        double factor;
        double settled;
        bool zoomed;
    };
    const Case cases[] = {
        {25, 20, true},
        {0.5, 1, false},
        {1.01, 1.01, true},
        {1, 1, false},
        {20, 20, true},
        {0, 1, false},
        {-3, 1, false},
        {std::numeric_limits<double>::quiet_NaN(), 1, false},
        {std::numeric_limits<double>::infinity(), 1, false},
    };
    for (const Case& c : cases) {
        ZoomState state;
        state.begin();
        state.update(c.factor);
        EXPECT_TRUE(state.isZooming());
        EXPECT_DOUBLE_EQ(state.end(), c.settled) << c.factor;
        EXPECT_EQ(state.isZoomed(), c.zoomed) << c.factor;
        EXPECT_FALSE(state.isZooming());
    }
    ZoomState state;
    state.begin();
    state.update(4);
    state.end();
    state.begin();
    state.update(0.5);  // relative to the scale the gesture began at
    EXPECT_DOUBLE_EQ(state.end(), 2);
}

using ZoomableScrollViewTest = GuiFixture;

void ctrlWheel(ZoomableScrollView& view, int delta) {
    const QPointF at(100, 100);
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST_F(ZoomableScrollViewTest, CtrlWheelZoomsAndReportsWhenTheZoomEnds) {
    State<bool> zoomed(false);
    int writes = 0;
    QObject::connect(zoomed.notifier(), &StateNotifier::changed, [&] { ++writes; });
    ZoomableScrollView view(zoomed.binding(), [] { return new QWidget; });
    view.resize(300, 200);
    view.show();
    EXPECT_EQ(writes, 0);  // nothing written at creation
    EXPECT_EQ(view.content()->size(), view.viewport()->size());

    ctrlWheel(view, 120);
    EXPECT_DOUBLE_EQ(view.zoomScale(), ZoomableScrollView::notchFactor);
    EXPECT_TRUE(zoomed.value());
    EXPECT_DOUBLE_EQ(view.transform().m11(), ZoomableScrollView::notchFactor);

    ctrlWheel(view, -120);
    EXPECT_DOUBLE_EQ(view.zoomScale(), 1);
    EXPECT_FALSE(zoomed.value());

    ctrlWheel(view, -240);  // below 1 bounces back to 1
    EXPECT_DOUBLE_EQ(view.zoomScale(), 1);
    EXPECT_FALSE(zoomed.value());
    ctrlWheel(view, 120 * 40);  // beyond 20 settles at 20
    EXPECT_DOUBLE_EQ(view.zoomScale(), 20);
    EXPECT_TRUE(zoomed.value());
    EXPECT_EQ(writes, 4);
}

TEST_F(ZoomableScrollViewTest, APlainWheelScrollsWithoutZooming) {
    State<bool> zoomed(false);
    ZoomableScrollView view(zoomed.binding(), [] { return new QWidget; });
    view.resize(300, 200);
    const QPointF at(100, 100);
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_DOUBLE_EQ(view.zoomScale(), 1);
    EXPECT_FALSE(zoomed.value());
}

TEST_F(ZoomableScrollViewTest, ASwapOfContentKeepsTheScale) {
    State<bool> zoomed(false);
    ZoomableScrollView view(zoomed.binding(), [] { return GuiFixture::box(Qt::red, QSize(10, 10)); });
    view.resize(300, 200);
    view.zoomBy(3, QPoint(0, 0));
    QPointer<QWidget> old = view.content();
    QWidget* next = new QWidget;
    next->setAutoFillBackground(true);
    view.setContent(next);
    EXPECT_EQ(view.content(), next);
    EXPECT_DOUBLE_EQ(view.zoomScale(), 3);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 3);
    EXPECT_TRUE(zoomed.value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(ZoomableScrollViewTest, TheContentItselfScales) {
    State<bool> zoomed(false);
    auto* content = new QWidget;
    auto* marker = GuiFixture::box(Qt::blue, QSize(10, 10), content);
    marker->move(0, 0);
    ZoomableScrollView view(zoomed.binding(), [content] { return content; });
    view.resize(200, 200);
    view.show();
    view.zoomBy(4, QPoint(0, 0));
    const QImage image = view.viewport()->grab().toImage();
    // The 10 px marker now covers 40 px from the top-left corner.
    EXPECT_TRUE(near(image.pixelColor(35, 35), QColor(Qt::blue), 8));
    EXPECT_FALSE(near(image.pixelColor(45, 45), QColor(Qt::blue), 8));
}

}  // namespace
