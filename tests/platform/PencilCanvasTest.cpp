/*
 * Tests the pencil drawing model, the PencilCanvas widget that records strokes from mouse and
 * tablet input, and the ToolPicker that hands one selected tool to its canvases. PencilDrawing
 * cases check ink bounds and rendering a region at a scale, and a parameterised suite checks how
 * strong each tool's ink is. The canvas fixture shows a 100x60 canvas, so synthetic input lands on
 * it and grabs show its ink. ToolPicker cases check observers, per-canvas visibility requests and
 * one shared picker per window.
 */
#include "platform/PencilCanvas.h"
#include "platform/PencilDrawing.h"
#include "platform/ToolPicker.h"

#include <QApplication>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::PencilCanvas;
using platform::PencilDrawing;
using platform::PencilStroke;
using platform::PencilTool;

// A two-point stroke with pressure 1 at both ends, drawn with PencilTool{} unless a tool is given.
PencilStroke line(QPointF from, QPointF to, PencilTool tool = {}) {
    return PencilStroke{tool, {{from, 1}, {to, 1}}};
}

// Press, one move to the midpoint, then release, all with the left button; the tests check only
// the stroke's first and last points.
void drag(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

TEST(PencilDrawing, BoundsCoverTheInkAndAreNullWithoutStrokes) {
    EXPECT_TRUE(PencilDrawing().bounds().isNull());
    PencilDrawing drawing({line({10, 20}, {30, 20}, PencilTool{PencilTool::Kind::pen, Qt::black, 4})});
    // A pen of width 4 from (10,20) to (30,20) spreads half its width, 2, past each end and side:
    // origin (10-2, 20-2), size 20+4 by 4.
    EXPECT_EQ(drawing.bounds(), QRectF(8, 18, 24, 4));
}

TEST(PencilDrawing, RendersARegionAtAScale) {
    PencilDrawing drawing({line({10, 10}, {30, 10})});
    // Scale 2 doubles pixel size: the 40x20 region becomes 80x40 and point (20,10) lands at pixel
    // (40,20), while pixel (40,34) is point (20,17), off the line.
    const QImage image = drawing.image(QRectF(0, 0, 40, 20), 2.0);
    ASSERT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(image.pixelColor(40, 20).alpha(), 255);  // (20, 10) in points
    EXPECT_EQ(image.pixelColor(40, 34).alpha(), 0);
    // A region that starts inside the drawing shifts it.
    const QImage shifted = drawing.image(QRectF(10, 0, 40, 20), 1.0);
    EXPECT_EQ(shifted.pixelColor(10, 10).alpha(), 255);
    EXPECT_EQ(shifted.pixelColor(25, 10).alpha(), 0);
    // A region of zero width renders a null image.
    EXPECT_TRUE(drawing.image(QRectF(0, 0, 0, 20), 1.0).isNull());
}

struct InkCase {
    PencilTool::Kind kind;
    // Inclusive bounds on the alpha the tool's ink must show at the line's centre when drawn
    // alone.
    int minAlpha, maxAlpha;
};

class PencilInk : public ::testing::TestWithParam<InkCase> {};

TEST_P(PencilInk, EachToolLaysItsOwnInk) {
    const InkCase c = GetParam();
    PencilDrawing drawing({line({0, 10}, {40, 10}, PencilTool{PencilTool::Kind::pen, Qt::red, 6}),
                           line({0, 10}, {40, 10}, PencilTool{c.kind, Qt::red, 6})});
    // Over a fully inked pen line, only the eraser makes a difference; alone, the ink shows its strength.
    const QImage over = drawing.image(QRectF(0, 0, 40, 20), 1.0);
    PencilDrawing alone({line({0, 10}, {40, 10}, PencilTool{c.kind, Qt::red, 6})});
    const QImage single = alone.image(QRectF(0, 0, 40, 20), 1.0);
    if (c.kind == PencilTool::Kind::eraser) {
        EXPECT_EQ(over.pixelColor(20, 10).alpha(), 0);
    } else {
        EXPECT_GE(single.pixelColor(20, 10).alpha(), c.minAlpha);
        EXPECT_LE(single.pixelColor(20, 10).alpha(), c.maxAlpha);
        EXPECT_EQ(over.pixelColor(20, 10).alpha(), 255);
    }
}

// The pen is fully opaque, the pencil lies around 190-215 and the marker around 115-140; the
// eraser is checked only over the pen line.
INSTANTIATE_TEST_SUITE_P(Tools, PencilInk,
                         ::testing::Values(InkCase{PencilTool::Kind::pen, 255, 255},
                                           InkCase{PencilTool::Kind::pencil, 190, 215},
                                           InkCase{PencilTool::Kind::marker, 115, 140},
                                           InkCase{PencilTool::Kind::eraser, 0, 0}));

class PencilCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(100, 60);
        // Shown at 100x60, so both drags below fall inside the widget.
        canvas.show();
    }
    PencilCanvas canvas;
};

TEST_F(PencilCanvasTest, AMouseDragIsOneStrokeThatShowsAndCanBeUndone) {
    // One signal for the finished stroke, then one each for undo and redo, so the count goes 1, 2,
    // 3.
    QSignalSpy changed(&canvas, &PencilCanvas::drawingDidChange);
    drag(&canvas, {10, 30}, {70, 30});
    ASSERT_EQ(canvas.drawing().strokes().size(), 1);
    EXPECT_EQ(canvas.drawing().strokes().front().points.front().position, QPointF(10, 30));
    EXPECT_EQ(canvas.drawing().strokes().front().points.back().position, QPointF(70, 30));
    EXPECT_EQ(changed.count(), 1);
    // Pixel (40,30) lies on the line, which the canvas's default tool draws opaque black.
    EXPECT_EQ(canvas.grab().toImage().pixelColor(40, 30), QColor(0, 0, 0));

    ASSERT_TRUE(canvas.undoManager().canUndo());
    canvas.undoManager().undo();
    EXPECT_TRUE(canvas.drawing().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    canvas.undoManager().redo();
    EXPECT_EQ(canvas.drawing().strokes().size(), 1);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PencilCanvasTest, ADrawingSetFromCodeCannotBeUndoneAndIsNotReported) {
    drag(&canvas, {10, 30}, {70, 30});
    // The spy starts after the drag, so only setDrawing is counted: setting a drawing from code
    // clears the undo history and emits nothing.
    QSignalSpy changed(&canvas, &PencilCanvas::drawingDidChange);
    canvas.setDrawing({});
    EXPECT_TRUE(canvas.drawing().isEmpty());
    EXPECT_FALSE(canvas.undoManager().canUndo());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PencilCanvasTest, TabletStrokesCarryPressure) {
    // The events come from the primary pointing device, and the canvas must accept each one.
    const QPointingDevice* stylus = QPointingDevice::primaryPointingDevice();
    auto send = [&](QEvent::Type type, QPointF pos, qreal pressure) {
        // Press and move report the left button as held; release reports it as the causing button
        // with nothing held.
        QTabletEvent event(type, stylus, pos, canvas.mapToGlobal(pos), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletRelease ? Qt::LeftButton : Qt::NoButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(&canvas, &event);
        EXPECT_TRUE(event.isAccepted());
    };
    send(QEvent::TabletPress, {10, 10}, 0.5);
    send(QEvent::TabletMove, {40, 10}, 0.25);
    // The release carries pressure 0 but adds no point, so the stroke keeps only the press and
    // move points with their pressures.
    send(QEvent::TabletRelease, {40, 10}, 0);
    ASSERT_EQ(canvas.drawing().strokes().size(), 1);
    const auto& points = canvas.drawing().strokes().front().points;
    ASSERT_EQ(points.size(), 2);
    EXPECT_DOUBLE_EQ(points[0].pressure, 0.5);
    EXPECT_DOUBLE_EQ(points[1].pressure, 0.25);
}

TEST_F(PencilCanvasTest, TheCanvasDrawsWithItsTool) {
    // A red pen 10 wide along y=30 covers y from 25 to 35, so (40,34) is inside it.
    canvas.setTool(PencilTool{PencilTool::Kind::pen, QColor(255, 0, 0), 10});
    drag(&canvas, {10, 30}, {70, 30});
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 34), QColor(255, 0, 0));  // inside a 10-wide line
}

TEST(ToolPicker, HandsItsToolToEveryObserverAndShowsWhileWanted) {
    platform::ToolPicker picker;
    PencilCanvas first, second;
    // Every registered canvas receives each tool the picker selects.
    picker.addObserver(&first);
    picker.addObserver(&second);
    const PencilTool marker{PencilTool::Kind::marker, QColor(0, 122, 255), 12};
    picker.setSelectedTool(marker);
    EXPECT_EQ(first.tool(), marker);
    EXPECT_EQ(second.tool(), marker);

    // After removal, the second canvas keeps the last tool it received.
    picker.removeObserver(&second);
    picker.setSelectedTool(PencilTool{});
    EXPECT_EQ(first.tool(), PencilTool{});
    EXPECT_EQ(second.tool(), marker);

    EXPECT_FALSE(picker.isVisible());
    // Visibility is requested per canvas: the picker stays visible while any canvas still wants
    // it, and destroying a canvas drops its request.
    picker.setVisible(true, &first);
    auto third = std::make_unique<PencilCanvas>();
    picker.setVisible(true, third.get());
    EXPECT_TRUE(picker.isVisibleFor(&first));
    picker.setVisible(false, &first);
    EXPECT_TRUE(picker.isVisible());  // still wanted by the third canvas
    third.reset();
    EXPECT_FALSE(picker.isVisible());
}

TEST(ToolPicker, OneSharedPickerPerWindowUnlessTheSourceGivesNone) {
    QWidget window, other;
    // shared gives the same picker for the same window and a different one for another window.
    platform::ToolPicker* picker = platform::ToolPicker::shared(&window);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(platform::ToolPicker::shared(&window), picker);
    EXPECT_NE(platform::ToolPicker::shared(&other), picker);

    // A source function can replace how shared pickers are found; one returning nullptr makes
    // shared give none, and an empty function brings back the earlier picker.
    platform::ToolPicker::setSharedPickerSource([](QWidget*) { return nullptr; });
    EXPECT_EQ(platform::ToolPicker::shared(&window), nullptr);
    platform::ToolPicker::setSharedPickerSource({});
    EXPECT_EQ(platform::ToolPicker::shared(&window), picker);
}

}  // namespace
