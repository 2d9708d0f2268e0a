/*
 * Tests Toaster, which holds at most one current toast: showToast takes effect on a later
 * event-loop turn, and the toast clears hideDelay seconds after the most recent call. ToasterView
 * and ToastOverlay display what the Toaster holds, placing a banner by its alignment and a
 * progress view in the centre, while ToastBannerView and ToastProgressView cap their text lines.
 * ScopedManualScheduler lets some tests move time by hand; others wait in real time. The fixture
 * saves and restores the device idiom because several tests change it globally.
 */
#include "GuiFixture.h"

#include "components/LimitedTextLabel.h"
#include "components/ToastBannerView.h"
#include "components/ToastModifier.h"
#include "components/ToastOverlay.h"
#include "components/ToastProgressView.h"
#include "components/Toaster.h"
#include "components/ToasterView.h"
#include "platform/Scheduler.h"
#include "services/Device.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

using namespace quaystone;

// A banner with no subtitle and no icon, in system blue, placed top centre unless told otherwise.
Toaster::Toast banner(const QString& title, Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter) {
    return Toaster::Banner{title, std::nullopt, std::nullopt, Color::systemBlue(), alignment};
}

class ToasterTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Device::setIdiom changes a global, so the value seen at start is put back in TearDown.
        idiom_ = Device::idiom();
    }
    void TearDown() override {
        Device::setIdiom(idiom_);
        GuiFixture::TearDown();
    }
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::pad;
};

TEST_F(ToasterTest, ShowsOnTheNextTurnAndHidesOneDelayAfterTheLastCall) {
    platform::ScopedManualScheduler clock;
    Toaster toaster(3.0);
    toaster.showToast(banner("first"));
    EXPECT_FALSE(toaster.toast().has_value());  // set on a later turn
    QCoreApplication::processEvents();
    EXPECT_EQ(toaster.toast(), std::optional<Toaster::Toast>(banner("first")));

    // First call at 0 s would hide at 3 s; the second call at 2 s restarts the delay, moving the
    // hide to 5 s, so 2 + 2.9 is still shown and the next 0.1 s hides it.
    clock->advance(2.0);
    toaster.showToast(Toaster::Progress{QString("wait")});
    QCoreApplication::processEvents();
    EXPECT_EQ(toaster.toast(), std::optional<Toaster::Toast>(Toaster::Progress{QString("wait")}));
    clock->advance(2.9);  // 4.9 s after the first call: the first hide was cancelled
    EXPECT_TRUE(toaster.toast().has_value());
    clock->advance(0.1);
    EXPECT_FALSE(toaster.toast().has_value());
}

// Destroying the toaster before its turn must also cancel its pending hide, leaving nothing on the
// manual scheduler once the delay has passed.
TEST_F(ToasterTest, AReleasedPresentersPendingHideDoesNothing) {
    platform::ScopedManualScheduler clock;
    auto toaster = std::make_unique<Toaster>(1.0);
    toaster->showToast(banner("gone"));
    toaster.reset();
    QCoreApplication::processEvents();
    clock->advance(1.0);
    EXPECT_EQ(clock->pendingCount(), 0);
}

// With a 0.3 s delay and the second call 200 ms after the first, the hide must measure from the
// second call, at least 290 ms later.
TEST_F(ToasterTest, TwoToastsApartHideOneDelayAfterTheSecondInRealTime) {
    Toaster toaster(0.3);
    QElapsedTimer sinceSecond;
    toaster.showToast(banner("one"));
    QTest::qWait(200);
    toaster.showToast(banner("two"));
    sinceSecond.start();
    qint64 hiddenAfter = -1;
    // Connected after both calls, so only later changes are seen; the guard records the first
    // moment the toast becomes empty.
    QObject::connect(&toaster, &Toaster::toastChanged, [&] {
        if (!toaster.toast() && hiddenAfter < 0) hiddenAfter = sinceSecond.elapsed();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return hiddenAfter >= 0; }, 10000));
    // Timers never fire early; a loaded machine only makes them late.
    EXPECT_GE(hiddenAfter, 290);
    EXPECT_EQ(toaster.toast(), std::nullopt);
}

// Three workers make 50 calls each; a direct connection runs the slot on whichever thread emits,
// so wrongThread catches any change emitted off the main thread.
TEST_F(ToasterTest, CallsFromWorkersHopToTheMainThread) {
    Toaster toaster(0.05);
    std::atomic<bool> wrongThread{false};
    QObject::connect(
        &toaster, &Toaster::toastChanged, &toaster,
        [&] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) wrongThread = true;
        },
        Qt::DirectConnection);
    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back(QThread::create([&toaster, w] {
            for (int i = 0; i < 50; ++i) toaster.showToast(Toaster::Progress{QString::number(w * 100 + i)});
        }));
        workers.back()->start();
    }
    for (auto& worker : workers) worker->wait();
    // The first wait sees some toast applied on the main thread; the second sees it hidden once
    // 0.05 s pass with no new call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toaster.toast().has_value(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toaster.toast().has_value(); }, 10000));
    EXPECT_FALSE(wrongThread);
}

// Asking for the shared presenter first from a worker must still give the same object, living on
// the main thread, with a 3 s delay.
TEST_F(ToasterTest, SharedIsOnePresenterOnTheMainThreadFromAnyThread) {
    Toaster* fromWorker = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = &Toaster::shared(); }));
    worker->start();
    worker->wait();
    EXPECT_EQ(fromWorker, &Toaster::shared());
    EXPECT_EQ(Toaster::shared().thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(Toaster::shared().hideDelay(), 3.0);
}

// A 200-word title forces the banner to its widest, which must be 400 on pad and 320 on phone, top
// aligned and centred on x = 500 in a 1000-wide view, give or take a pixel.
TEST_F(ToasterTest, BannerWidthFollowsTheIdiom) {
    const QString longTitle = QString("word ").repeated(200);
    struct Case {
        UserInterfaceIdiom idiom;
        int maxWidth;
    };
    // The Toaster and view are built after setIdiom inside the loop, so each case starts with the
    // idiom already in place.
    for (const Case& c : {Case{UserInterfaceIdiom::pad, 400}, Case{UserInterfaceIdiom::phone, 320}}) {
        Device::setIdiom(c.idiom);
        Toaster toaster;
        ToasterView view(toaster);
        view.resize(1000, 800);
        toaster.showToast(banner(longTitle));
        QCoreApplication::processEvents();
        ASSERT_NE(view.toastView(), nullptr);
        EXPECT_EQ(view.toastView()->width(), c.maxWidth);
        EXPECT_EQ(view.toastView()->geometry().top(), 0);  // top centre
        EXPECT_LE(std::abs(view.toastView()->geometry().center().x() - 500), 1);
    }
}

// Twelve lines of title show as ten at width 200; one line's height is a tenth of the ten-line
// banner's height, and a one-line banner must be exactly that tall.
TEST_F(ToasterTest, BannerCutsTheTitleToTenLinesAndShowsOnlyWhatItHas) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i) lines << QString("line %1").arg(i);
    ToastBannerView bannerView(std::get<Toaster::Banner>(banner(lines.join('\n'))));
    const int width = 200;
    EXPECT_EQ(bannerView.titleLabel()->lineCount(width), 12);
    EXPECT_EQ(bannerView.titleLabel()->visibleLineCount(width), 10);
    const int lineHeight = bannerView.titleLabel()->heightForWidth(width) / 10;
    ToastBannerView shortBanner(std::get<Toaster::Banner>(banner("one")));
    EXPECT_EQ(shortBanner.titleLabel()->heightForWidth(width), lineHeight);
    EXPECT_EQ(bannerView.iconView(), nullptr);
    EXPECT_EQ(bannerView.subtitleLabel(), nullptr);

    // With every optional part given, the icon view is 20 by 20 and the subtitle has maxLines 0,
    // while a two-line progress caption shows one line.
    Toaster::Banner full{"t", QString("sub"), Image::systemName("star.fill"), Color::systemRed(),
                         Qt::AlignCenter};
    ToastBannerView withAll(full);
    ASSERT_NE(withAll.iconView(), nullptr);
    EXPECT_EQ(withAll.iconView()->size(), QSize(20, 20));
    ASSERT_NE(withAll.subtitleLabel(), nullptr);
    EXPECT_EQ(withAll.subtitleLabel()->maxLines(), 0);
    ToastProgressView progress(Toaster::Progress{QString("a\nb")});
    EXPECT_EQ(progress.captionLabel()->visibleLineCount(200), 1);
}

// QRect::bottomRight is inclusive, so a banner flush with the corner of an 800 by 600 view ends at
// (799, 599); a progress toast is centred regardless of any alignment.
TEST_F(ToasterTest, PlacesBannersByAlignmentAndProgressInTheCentre) {
    Device::setIdiom(UserInterfaceIdiom::phone);
    Toaster toaster;
    ToasterView view(toaster);
    view.resize(800, 600);
    toaster.showToast(banner("corner", Qt::AlignBottom | Qt::AlignRight));
    QCoreApplication::processEvents();
    ASSERT_NE(view.toastView(), nullptr);
    EXPECT_EQ(view.toastView()->geometry().bottomRight(), QPoint(799, 599));
    toaster.showToast(Toaster::Progress{});
    QCoreApplication::processEvents();
    ASSERT_NE(qobject_cast<ToastProgressView*>(view.toastView()), nullptr);
    EXPECT_LE(std::abs(view.toastView()->geometry().center().x() - 400), 1);
    EXPECT_LE(std::abs(view.toastView()->geometry().center().y() - 300), 1);
}

// The overlay must track the host's size, including after a resize, inset the toaster view 16
// pixels from the left, and let clicks reach widgets beneath it.
TEST_F(ToasterTest, TheOverlayCoversTheHostAndLetsClicksThrough) {
    QWidget host;
    host.resize(400, 300);
    auto* button = new QPushButton("under", &host);
    button->setGeometry(150, 0, 100, 60);
    Toaster toaster;
    ToastOverlay* overlay = toastOverlay(&host, toaster);
    host.show();
    toaster.showToast(banner("over the button"));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), host.rect());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    host.resize(500, 350);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 500, 350));
    ASSERT_NE(overlay->toasterView()->toastView(), nullptr);
    EXPECT_EQ(overlay->toasterView()->geometry().left(), 16);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // childAt passes over widgets marked transparent for mouse events, so the point under the
    // banner finds the button.
    QWidget* hit = host.childAt(QPoint(200, 20));
    EXPECT_EQ(hit, button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The panel is light in the light appearance, where the plain secondary colour reads at about 3.4:1: a
// banner's subtitle and a progress caption are made just opaque enough to read on it.
TEST_F(ToasterTest, DimmedTextsReadOnThePanelInEitherAppearance) {
    // The panel's alpha is forced to 255 so the contrast is measured against an opaque colour;
    // each dimmed label must reach 4.5:1, keep secondaryLabel's hue, and stay partly translucent.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        Appearance::setOverride(scheme);
        QColor panel = ToastModifier::material();
        panel.setAlpha(255);
        const Color under = Color::fromQColor(panel);
        Toaster::Banner full{"t", QString("sub"), std::nullopt, Color::systemBlue(), Qt::AlignCenter};
        ToastBannerView banner(full);
        ToastProgressView progress(Toaster::Progress{QString("wait")});
        for (LimitedTextLabel* dimmed : {banner.subtitleLabel(), progress.captionLabel()}) {
            const QColor text = dimmed->palette().color(QPalette::WindowText);
            EXPECT_GE(under.blended(Color::fromQColor(text)).contrastRatio(under), 4.5);
            EXPECT_EQ(text.rgb(), Color::secondaryLabel().toQColor(scheme).rgb());
            EXPECT_LT(text.alphaF(), 1.0f);
        }
    }
}

}  // namespace
