/*
 * Tests the small helpers the components share: image fitting, solid images, snapshots, scroll and
 * subview utilities, list centre lookup, font registration, image loading from files, clipboard
 * clearing, pasteboard types, haptics recording, the Ext wrapper, indexed iteration and optional
 * observation. Arithmetic helpers are checked as plain functions against their edge cases.
 * Anything touching widgets, the clipboard or fonts uses GuiFixture and a live widget.
 */
#include "GuiFixture.h"

#include "components/Color.h"
#include "services/Ext.h"
#include "components/Haptics.h"
#include "components/ImageExtensions.h"
#include "components/IndexedForEach.h"
#include "components/OptionalObservableObject.h"
#include "components/Pasteboard.h"
#include "components/PasteboardType.h"
#include "components/ViewExtensions.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>

#include <span>

namespace {

using namespace quaystone;

// The scale is the smaller of maxWidth / width and maxHeight / height, applied whether it grows or
// shrinks the image. For example, 100 × 50 in 400 × 400 takes min(4, 8) = 4, giving 400 × 200, and
// 50 × 100 in 400 × 100 takes min(8, 1) = 1. A zero image side or a non-positive box gives no
// size.
TEST(ScaledToFit, KeepsTheAspectAndTouchesTheBox) {
    struct Case {
        QSizeF image;
        double maxWidth, maxHeight;
        std::optional<QSizeF> expected;
    };
    const Case cases[] = {
        {{100, 50}, 400, 400, QSizeF(400, 200)},  // small images grow
        {{1000, 500}, 100, 100, QSizeF(100, 50)}, {{50, 100}, 400, 100, QSizeF(50, 100)},
        {{0, 0}, 100, 100, std::nullopt},  // an empty image: no division by zero
        {{100, 0}, 100, 100, std::nullopt},       {{100, 50}, 0, 100, std::nullopt},
        {{100, 50}, -5, 100, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageExtensions::scaledToFitSize(c.image, c.maxWidth, c.maxHeight), c.expected);
}

TEST(ScaledToFit, ImagesAreRedrawnAndEmptyOnesComeBackUnchanged) {
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(Qt::green);
    EXPECT_EQ(ImageExtensions::scaledToFit(image, 400, 400).size(), QSize(400, 200));
    EXPECT_TRUE(ImageExtensions::scaledToFit(QImage(), 100, 100).isNull());
    // A box with no usable size returns the image unchanged, not a null image.
    EXPECT_EQ(ImageExtensions::scaledToFit(image, 0, 0), image);
}

using ImageHelpers = GuiFixture;

TEST_F(ImageHelpers, SolidImageAndSnapshots) {
    const QImage solid = ImageExtensions::solidImage(Color::sRGB(0, 0.5, 1), QSize(4, 3));
    ASSERT_EQ(solid.size(), QSize(4, 3));
    // A channel of 0.5 comes out as 128, so 127.5 is rounded up.
    EXPECT_EQ(solid.pixelColor(3, 2), QColor(0, 128, 255));
    // A zero-width size yields a null image.
    EXPECT_TRUE(ImageExtensions::solidImage(Color::sRGB(0, 0, 0), QSize(0, 3)).isNull());

    QLabel label(QStringLiteral("snapshot"));
    const QImage image = ImageExtensions::snapshot(&label);
    // snapshot renders at the size hint without showing the label, while snapshotImage uses the
    // widget's current size.
    EXPECT_EQ(image.size(), label.sizeHint());
    EXPECT_FALSE(label.isVisible());
    EXPECT_EQ(ImageExtensions::snapshotImage(&label).size(), label.size());
}

// The offset is content - view + bottom inset, floored at 0. So 1000 - 300 + 20 = 720, and 100 -
// 300 + 40 is negative, giving 0.
TEST(ScrollToBottom, OffsetIsNeverAboveTheTop) {
    struct Case {
        double content, view, inset, expected;
    };
    const Case cases[] = {{1000, 300, 0, 700}, {1000, 300, 20, 720}, {100, 300, 0, 0}, {100, 300, 40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewExtensions::bottomOffset(c.content, c.view, c.inset), c.expected);
}

using ViewHelpers = GuiFixture;

TEST_F(ViewHelpers, ScrollToBottomOfShortAndTallContent) {
    for (const int contentHeight : {50, 1000}) {
        QScrollArea area;
        area.resize(200, 200);
        auto* content = box(Qt::red, QSize(400, contentHeight));
        area.setWidget(content);
        area.show();
        // The horizontal bar is first moved to its end, so the check below shows that
        // scrollToBottom also returns it to 0.
        area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
        ViewExtensions::scrollToBottom(&area);
        EXPECT_EQ(area.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
        EXPECT_GE(area.verticalScrollBar()->value(), 0);
        if (contentHeight < area.viewport()->height()) {
            EXPECT_EQ(content->y(), 0);  // short content is not pushed down
        } else {
            // At the bottom, the content is pushed up by its overflow, so its top sits at viewport
            // height minus content height.
            EXPECT_EQ(content->y(), area.viewport()->height() - contentHeight);
        }
    }
}

// firstSubview descends only through the first child at each level, so root → first → deep →
// target is found. The label under the second child is not found, even when it is the one the
// predicate accepts. Starting from a widget with no children yields nullptr, because the start
// widget itself is never tested.
TEST_F(ViewHelpers, FirstSubviewFollowsOnlyTheFirstChildChain) {
    QWidget root;
    auto* first = new QWidget(&root);
    auto* second = new QWidget(&root);
    new QLabel(QStringLiteral("in the second branch"), second);
    auto* deep = new QWidget(first);
    auto* target = new QLabel(QStringLiteral("deep"), deep);
    const auto any = [](QLabel*) { return true; };
    EXPECT_EQ(ViewExtensions::firstSubview<QLabel>(&root, any), target);
    EXPECT_EQ(ViewExtensions::firstSubview<QLabel>(
                  &root, [](QLabel* l) { return l->text() == QStringLiteral("in the second branch"); }),
              nullptr);
    EXPECT_EQ(ViewExtensions::firstSubview<QLabel>(target, any), nullptr);
}

TEST_F(ViewHelpers, AddSubviewsEmbedAndDetach) {
    QWidget root;
    auto* a = new QWidget;
    auto* b = new QWidget;
    ViewExtensions::addSubviews(&root, {a, b});
    const QList<QWidget*> children = root.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // addSubviews parents the widgets in the order listed.
    EXPECT_EQ(children, (QList<QWidget*>{a, b}));  // the last is frontmost

    auto* child = new QWidget;
    ViewExtensions::embed(&root, child);
    EXPECT_EQ(child->parentWidget(), &root);
    ViewExtensions::detachFromParent(child);
    EXPECT_EQ(child->parentWidget(), nullptr);
    ViewExtensions::detachFromParent(child);  // no parent: nothing happens
    delete child;
}

TEST_F(ViewHelpers, CentreItemAndItsVisibleNeighbours) {
    QStringListModel model(QStringList{"a", "b", "c", "d", "e"});
    QListView list;
    list.setModel(&model);
    list.setUniformItemSizes(true);
    list.resize(100, 300);
    list.show();
    const QModelIndex center = ViewExtensions::centerIndex(&list);
    // five short rows do not reach the middle of a 300-point view
    EXPECT_FALSE(center.isValid());
    // With no item at the centre, both neighbours come back as invalid indexes.
    EXPECT_EQ(ViewExtensions::indexesBesideCenter(&list), (std::pair<QModelIndex, QModelIndex>{}));

    const int rowHeight = list.visualRect(model.index(0)).height();
    // Three rows exactly fill the view, so its middle falls in row 1, with rows 0 and 2 on either
    // side.
    list.resize(100, rowHeight * 3);
    const QModelIndex middle = ViewExtensions::centerIndex(&list);
    ASSERT_TRUE(middle.isValid());
    EXPECT_EQ(middle.row(), 1);
    const auto [previous, next] = ViewExtensions::indexesBesideCenter(&list);
    EXPECT_EQ(previous.row(), 0);
    EXPECT_EQ(next.row(), 2);
}

TEST_F(ViewHelpers, RegisterFontIgnoresMissingAndBrokenFiles) {
    const QStringList before = QFontDatabase::families();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile broken(dir.filePath(QStringLiteral("broken.ttf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();
    ViewExtensions::registerFont(dir.filePath(QStringLiteral("missing.ttf")));
    ViewExtensions::registerFont(broken.fileName());
    // A path with no file behind it and a file that is not a font are both ignored, leaving the
    // font database's family list as it was.
    EXPECT_EQ(QFontDatabase::families(), before);
}

TEST_F(ViewHelpers, ImagesReadFromLocalFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(image.save(path));
    const auto read = ImageExtensions::fromFileUrl(QUrl::fromLocalFile(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), QSize(3, 2));
    EXPECT_EQ(ImageExtensions::fromFileUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png")))),
              std::nullopt);
    // Only local file URLs are read; a file that does not exist and a web URL both give nullopt.
    EXPECT_EQ(ImageExtensions::fromFileUrl(QUrl(QStringLiteral("https://example.org/tile.png"))),
              std::nullopt);
}

TEST_F(ViewHelpers, ClearingThePasteboardLeavesNothing) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    // clear removes every format, not only the last one set. After an image and after text,
    // neither text nor image remains, and the mime data is either absent or has no formats.
    Pasteboard::clear(clipboard);
    EXPECT_TRUE(clipboard->image().isNull());
    EXPECT_TRUE(clipboard->text().isEmpty());
    clipboard->setText(QStringLiteral("secret"));
    Pasteboard::clear(clipboard);
    EXPECT_TRUE(clipboard->text().isEmpty());
    const QMimeData* data = clipboard->mimeData();
    EXPECT_TRUE(!data || data->formats().isEmpty());
}

// Equality and qHash both go by the raw string, so two types built from the same identifier act as
// the same hash key.
TEST(PasteboardTypes, EqualAndHashedByRawValue) {
    const PasteboardType a(QStringLiteral("org.example.source")), b(QStringLiteral("org.example.source"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, PasteboardType(QStringLiteral("org.example.other")));
    EXPECT_EQ(a.rawValue(), QStringLiteral("org.example.source"));
}

TEST(LibraryHaptics, EveryKindIsRecordedAsTheLibrarys) {
    platform::HapticsSink& sink = platform::HapticsSink::shared();
    // The sink is shared across the process. Clearing it before the calls and again after reading
    // keeps other tests' events out of this one and this test's events out of the others.
    sink.clear();
    Haptics::selection();
    Haptics::impact(platform::ImpactStyle::Rigid);
    Haptics::notification(platform::NotificationFeedback::Warning);
    const QList<platform::HapticEvent> events = sink.events();
    sink.clear();
    // Each Haptics call records exactly one event, in call order, with source "quaystone".
    ASSERT_EQ(events.size(), 3);
    for (const auto& e : events) EXPECT_EQ(e.source, QStringLiteral("quaystone"));
    EXPECT_EQ(events[0].kind, platform::HapticEvent::Kind::Selection);
    EXPECT_EQ(events[1].kind, platform::HapticEvent::Kind::Impact);
    EXPECT_EQ(events[1].impact, platform::ImpactStyle::Rigid);
    EXPECT_EQ(events[2].kind, platform::HapticEvent::Kind::Notification);
    EXPECT_EQ(events[2].notification, platform::NotificationFeedback::Warning);
}

TEST(ExtWrapper, HoldsACopyOfItsHost) {
    QString text = QStringLiteral("host");
    // ext stores a copy taken at the call, so later changes to the original do not reach it. The
    // static asserts pin Ext to hold nothing beyond its host and Color::Ext to be an empty type.
    const Ext<QString> wrapped = ext(text);
    text.append(QStringLiteral(" changed"));
    EXPECT_EQ(wrapped.host, QStringLiteral("host"));
    EXPECT_EQ(ext(42).host, 42);
    static_assert(sizeof(Ext<int>) == sizeof(int), "no state beyond the host");
    static_assert(std::is_empty_v<Color::Ext>);
}

TEST(IndexedForEach, PairsEachElementWithItsPosition) {
    const QStringList letters{"a", "b", "c"};
    const auto pairs = indexedPairs(letters);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], (std::pair<std::ptrdiff_t, QString>{0, "a"}));
    EXPECT_EQ(pairs[2], (std::pair<std::ptrdiff_t, QString>{2, "c"}));
    const int numbers[] = {10, 11, 12, 13, 14, 15, 16, 17};
    // The second argument is the index of the first element, so a slice from position 5 keeps the
    // full array's positions: its first pair is (5, 15).
    const auto slice = indexedPairs(std::span(numbers).subspan(5), 5);
    EXPECT_EQ(slice.front(), (std::pair<std::ptrdiff_t, int>{5, 15}));
    EXPECT_TRUE(indexedPairs(QStringList{}).empty());
}

TEST(IndexedForEach, BuildsOneRowPerElementInOrder) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    QStringList seen;
    // The builder is called once per element with its index, and each widget it returns is added
    // to the layout in element order.
    indexedForEach(column, QStringList{"x", "y"}, [&](std::ptrdiff_t i, const QString& s) {
        seen << QStringLiteral("%1:%2").arg(i).arg(s);
        return new QLabel(s);
    });
    EXPECT_EQ(seen, (QStringList{"0:x", "1:y"}));
    EXPECT_EQ(column->count(), 2);
    EXPECT_EQ(qobject_cast<QLabel*>(column->itemAt(1)->widget())->text(), QStringLiteral("y"));
}

TEST(OptionalObservation, ForwardsEveryChangeWhileTheWrapperLives) {
    auto model = std::make_shared<ObservableObject>();
    auto wrapper = std::make_unique<OptionalObservableObject<ObservableObject>>(model);
    EXPECT_EQ(wrapper->object(), model.get());
    // The spy on the wrapper counts objectWillChange signals relayed from the model.
    QSignalSpy forwarded(wrapper.get(), &ObservableObject::objectWillChange);
    model->sendWillChange();
    model->sendWillChange();
    EXPECT_EQ(forwarded.count(), 2);

    // Because it is created after the first two sends, the direct spy counts only the send made
    // once the wrapper is gone.
    QSignalSpy direct(model.get(), &ObservableObject::objectWillChange);
    wrapper.reset();
    model->sendWillChange();  // reaches nobody through the released wrapper, and the model is fine
    EXPECT_EQ(direct.count(), 1);
}

TEST(OptionalObservation, NoObjectNeverAnnounces) {
    OptionalObservableObject<ObservableObject> empty(nullptr);
    QSignalSpy spy(&empty, &ObservableObject::objectWillChange);
    // Pending events are processed so that any queued emission would arrive before the count is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(empty.object(), nullptr);
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
