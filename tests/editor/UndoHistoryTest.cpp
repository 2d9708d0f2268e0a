#include "editor/UndoHistory.h"

#include "support/TestPaths.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using lumaveil::ImageSaver;
using lumaveil::UndoHistory;

const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);

QImage solid(QColor colour) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Entries are JPEG: a solid colour comes back within a little slack.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// A history whose clock steps a second per entry and whose order comes from the names alone.
class UndoHistoryTest : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        history = std::make_unique<UndoHistory>(
            ImageSaver([this] { return now += 1; }, [](const QString&) { return std::optional<qint64>(); }));
    }
    void TearDown() override {
        history.reset();
        TestPaths::TearDown();
    }

    QColor newestColour() const {
        const QImage newest = history->newest();
        return newest.isNull() ? QColor() : newest.pixelColor(6, 6);
    }

    double now = 1700000000.0;
    std::unique_ptr<UndoHistory> history;
};

struct VerbCase {
    std::string name;
    std::function<void(UndoHistory&)> before;
    std::function<QImage(UndoHistory&)> verb;
    int count;
    QColor newest;       // invalid: no entry
    QColor returned;     // invalid: a null image
    int countSignals;
};

class UndoHistoryRules : public UndoHistoryTest, public ::testing::WithParamInterface<VerbCase> {};

TEST_P(UndoHistoryRules, VerbLeavesTheHistoryAndSignalsOncePerChange) {
    const VerbCase& c = GetParam();
    c.before(*history);
    QSignalSpy changed(history.get(), &UndoHistory::countChanged);
    const QImage returned = c.verb(*history);

    EXPECT_EQ(history->count(), c.count);
    if (c.newest.isValid()) EXPECT_TRUE(near(newestColour(), c.newest)) << newestColour().name().toStdString();
    else EXPECT_TRUE(history->newest().isNull());
    if (c.returned.isValid()) EXPECT_TRUE(!returned.isNull() && near(returned.pixelColor(6, 6), c.returned));
    else EXPECT_TRUE(returned.isNull());
    ASSERT_EQ(changed.count(), c.countSignals);
    if (c.countSignals > 0) {
        EXPECT_EQ(changed.last().at(0).toInt(), c.count);
    }
}

auto startAt(QColor original, std::vector<QColor> pushes = {}) {
    return [original, pushes](UndoHistory& h) {
        h.resetTo(solid(original));
        for (QColor c : pushes) h.push(solid(c));
    };
}
auto pushesOnly(std::vector<QColor> pushes) {
    return [pushes](UndoHistory& h) {
        for (QColor c : pushes) h.push(solid(c));
    };
}
QImage undo(UndoHistory& h) { return h.undo(); }
QImage erase(UndoHistory& h) { return h.eraseToOriginal(); }

INSTANTIATE_TEST_SUITE_P(
    Verbs, UndoHistoryRules,
    ::testing::Values(
        VerbCase{"UndoOfAnEmptyHistoryChangesNothing", [](UndoHistory&) {}, undo, 0, {}, {}, 0},
        VerbCase{"UndoDropsTheNewestEntry", startAt(red, {green, blue}), undo, 2, green, green, 1},
        VerbCase{"UndoOfTheLastEntryStartsAgainAtTheOriginal", startAt(red), undo, 1, red, red, 0},
        VerbCase{"UndoOfTheLastEntryWithoutAnOriginalEmpties", pushesOnly({green}), undo, 0, {}, {}, 1},
        VerbCase{"EraseLeavesTheOriginalAlone", startAt(red, {green, blue}), erase, 1, red, red, 1},
        VerbCase{"EraseWithoutAnOriginalChangesNothing", pushesOnly({green, blue}), erase, 2, blue, {}, 0},
        VerbCase{"PushAddsAStep", startAt(red), [](UndoHistory& h) { h.push(solid(green)); return QImage(); },
                 2, green, {}, 1},
        VerbCase{"PushOnAFullHistoryKeepsEight",
                 startAt(red, {green, green, green, green, green, green, green}),
                 [](UndoHistory& h) { h.push(solid(blue)); return QImage(); }, 8, blue, {}, 0},
        VerbCase{"ResetToStartsOverWithOneEntry", startAt(red, {green, blue}),
                 [](UndoHistory& h) { h.resetTo(solid(blue)); return QImage(); }, 1, blue, {}, 1},
        VerbCase{"ClearEmptiesAndForgetsTheOriginal", startAt(red, {green}),
                 [](UndoHistory& h) { h.clear(); return h.eraseToOriginal(); }, 0, {}, {}, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(UndoHistoryTest, RemoveTakesOutOnlyTheNamedEntry) {
    history->resetTo(solid(red));
    const auto middle = history->push(solid(green));
    history->push(solid(blue));
    ASSERT_TRUE(middle);
    QSignalSpy changed(history.get(), &UndoHistory::countChanged);
    EXPECT_TRUE(history->remove(*middle));
    EXPECT_FALSE(history->remove(*middle));
    EXPECT_EQ(history->count(), 2);
    EXPECT_TRUE(near(newestColour(), blue));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(UndoHistoryTest, TheOriginalIsTheFloorWhenNoEntryIsLeft) {
    history->setOriginal(solid(red));
    EXPECT_TRUE(history->newest().isNull());
    EXPECT_TRUE(near(history->newestOrOriginal().pixelColor(6, 6), red));
    history->push(solid(green));
    EXPECT_TRUE(near(history->newestOrOriginal().pixelColor(6, 6), green));
}

}  // namespace
