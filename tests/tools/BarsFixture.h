#pragma once

#include "ToolFixture.h"

#include "tools/ToolCommands.h"
#include "components/Animation.h"
#include "components/Color.h"
#include "platform/HapticsSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <vector>

namespace tooltest {

// Every tool command posted while it lives, in order.
class PostRecorder : public QObject {
public:
    explicit PostRecorder(platform::NotificationCenter& center) {
        namespace N = lumaveil::ToolNotification;
        for (const QString& name : {N::undo, N::save, N::erase, N::toggleShowingBoundingBox, N::toggleDetectingType,
                                    N::markupByText, N::crop, N::applyCrop, N::filter, N::applyFilter,
                                    N::applyDeviceFrame, N::addBackground})
            center.addObserver(this, name, [this](const platform::Notification& n) { posts.push_back(n); });
    }
    QStringList names() const {
        QStringList list;
        for (const auto& n : posts) list << n.name;
        return list;
    }
    std::vector<platform::Notification> posts;
};

// Bars on a visible window, with the posts and haptics of each test recorded from a clean start.
class BarsFixture : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        platform::HapticsSink::shared().clear();
        // Pixels are read right after a tap; eased changes are tested on their own.
        quaystone::Animation::setEnabled(false);
    }
    void TearDown() override {
        // Alerts and prompts are top-level windows; none may outlive its test.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const auto& w : windows) delete w.data();
        quaystone::Animation::setEnabled(true);
        ToolFixture::TearDown();
    }

    // A widget shown in its own window at its natural size, so geometry and pixels are real.
    template <class W>
    W* show(W* widget, int width = 0) {
        if (width > 0) widget->resize(width, widget->sizeHint().height());
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        return widget;
    }

    static void tap(QWidget* w, QPoint at = {}) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    }

    static int softImpacts() {
        int n = 0;
        for (const auto& e : platform::HapticsSink::shared().events())
            n += e.kind == platform::HapticEvent::Kind::Impact && e.impact == platform::ImpactStyle::Soft;
        return n;
    }
    static int haptics() { return int(platform::HapticsSink::shared().events().size()); }

    static QColor pixelAt(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }

    PostRecorder posts{center};
};

// Colours are painted antialiased; compare with a little slack.
inline bool looksLike(QColor a, QColor b, int slack = 12) { return near(a, b, slack); }

}  // namespace tooltest
