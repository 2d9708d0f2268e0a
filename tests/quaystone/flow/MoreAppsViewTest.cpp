#include "components/Color.h"
#include "components/NothingView.h"
#include "flow/FernhollowApp.h"
#include "flow/MoreAppsCell.h"
#include "flow/MoreAppsView.h"
#include "quaystone/services/TestHttpServer.h"
#include "services/ImageCache.h"

#include <QBuffer>
#include <QLabel>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using quaystone::FernhollowApp;
using quaystone::MoreAppsView;

QByteArray solidPng(QColor colour, QSize size = {16, 16}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FernhollowApp app(const QString& name, const QString& iconUrl) {
    return {name, name + " title", name + " subtitle", "https://" + name + ".invalid/app", iconUrl};
}

class MoreAppsViewTest : public ::testing::Test {
protected:
    MoreAppsViewTest() {
        FernhollowApp::setAdmitsLoopbackHttpForTesting(true);
        server.route("/red.png", TestHttpServer::ok(solidPng(Qt::red), "image/png"));
        server.route("/page.html", TestHttpServer::ok("<html>no image</html>", "text/html"));
        server.route(
            "/huge.png",
            TestHttpServer::ok(QByteArray(quaystone::ImageCache::maximumImageBytes + 1, 'x'), "image/png"));
    }
    ~MoreAppsViewTest() override { FernhollowApp::setAdmitsLoopbackHttpForTesting(false); }

    std::unique_ptr<MoreAppsView> makeView(QList<FernhollowApp> apps) {
        platform::ObjectStore::Options options;
        options.directory = folder.path();
        quaystone::NetworkSession::Configuration network;
        network.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        auto cache = std::make_shared<quaystone::ImageCache>(options, network);
        auto view =
            std::make_unique<MoreAppsView>(std::move(apps), quaystone::CachedAsyncImage::cacheLoader(cache));
        view->setOpenUrl([this](const QUrl& url) { opened.append(url.toString()); });
        view->resize(390, 600);
        return view;
    }

    static QColor iconCentre(MoreAppsView::AppCell* cell) {
        const QImage grabbed = cell->grab().toImage();
        return grabbed.pixelColor(cell->icon()->geometry().center());
    }

    QTemporaryDir folder;
    TestHttpServer server;
    QStringList opened;
};

TEST_F(MoreAppsViewTest, AClickAnywhereOnARowOpensItsLinkAndABadLinkNothing) {
    FernhollowApp broken = app("broken", "");
    broken.link = "not a link";
    auto view = makeView({app("first", ""), app("second", ""), broken});
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const auto cells = view->cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1]->titleLabel()->text(), "second title");
    EXPECT_EQ(cells[1]->subtitleLabel()->text(), "second subtitle");

    QTest::mouseClick(cells[1], Qt::LeftButton, {}, QPoint(cells[1]->width() - 5, cells[1]->height() / 2));
    QTest::mouseClick(cells[0], Qt::LeftButton, {}, cells[0]->icon()->geometry().center());
    QTest::mouseClick(cells[2], Qt::LeftButton, {}, QPoint(cells[2]->width() - 5, cells[2]->height() / 2));
    EXPECT_EQ(opened, (QStringList{"https://second.invalid/app", "https://first.invalid/app"}));
}

TEST_F(MoreAppsViewTest, AnEmptyListSaysSoInsteadOfShowingNothing) {
    auto empty = makeView({});
    empty->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(empty.get()));
    ASSERT_NE(empty->nothingView(), nullptr);
    EXPECT_TRUE(empty->nothingView()->isVisible());
    EXPECT_FALSE(empty->nothingView()->titleLabel()->text().isEmpty());
    ASSERT_NE(empty->nothingView()->subtitleLabel(), nullptr);
    EXPECT_TRUE(empty->nothingView()->subtitleLabel()->text().endsWith('.')) << "a sentence";
    EXPECT_TRUE(empty->cells().isEmpty());

    auto listed = makeView({app("first", "")});
    EXPECT_EQ(listed->nothingView(), nullptr);
    EXPECT_EQ(listed->cells().size(), 1);
}

TEST_F(MoreAppsViewTest, IconsLoadFromTheServerOrKeepThePlaceholder) {
    const QString closed = QStringLiteral("http://127.0.0.1:%1/red.png").arg(TestHttpServer::closedPort());
    auto view = makeView({app("served", server.url("/red.png").toString()), app("closed", closed),
                          app("notImage", server.url("/page.html").toString()),
                          app("tooLarge", server.url("/huge.png").toString()), app("empty", "")});
    const auto cells = view->cells();
    std::vector<std::unique_ptr<QSignalSpy>> loads;
    for (auto* cell : cells)
        loads.emplace_back(new QSignalSpy(cell->icon(), &quaystone::CachedAsyncImage::uxImageChanged));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(loads[i]->count() > 0 || loads[i]->wait(20000)) << i;
    // The swapped-in icon views show and lay out on later turns of the loop.
    for (auto* cell : cells) {
        const auto shown = [cell] {
            const auto views = cell->icon()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            return !views.isEmpty() && views.first()->isVisible();
        };
        for (int spins = 0; spins < 400 && !shown(); ++spins) QTest::qWait(5);
    }

    const QColor gray = quaystone::Color::systemGray().toQColor();
    EXPECT_TRUE(cells[0]->showsIconImage());
    const QColor painted = iconCentre(cells[0]);  // stored as JPEG: red within a few levels
    EXPECT_GT(painted.red(), 240);
    EXPECT_LT(painted.green() + painted.blue(), 20);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(cells[i]->showsIconImage()) << i;
        EXPECT_EQ(iconCentre(cells[i]).rgb(), gray.rgb()) << i;
        EXPECT_FALSE(cells[i]->titleLabel()->text().isEmpty());
    }
    EXPECT_EQ(loads[4]->count(), 0);  // no address, nothing loaded
    EXPECT_EQ(server.count("/red.png"), 1);
}

TEST(FernhollowApp, IconAddressesAreHttpsOnly) {
    const struct {
        const char* iconUrl;
        bool admitted;
        bool admittedWithTestHook;
    } cases[] = {
        {"https://maker.invalid/icon.png", true, true},
        {"http://maker.invalid/icon.png", false, false},
        {"http://127.0.0.1:8080/icon.png", false, true},
        {"http://[::1]:8080/icon.png", false, true},
        {"ftp://maker.invalid/icon.png", false, false},
        {"file:///etc/passwd", false, false},
        {"", false, false},
        {"not a url", false, false},
    };
    for (const auto& c : cases) {
        const FernhollowApp entry = app("x", c.iconUrl);
        FernhollowApp::setAdmitsLoopbackHttpForTesting(false);
        EXPECT_EQ(entry.iconAddress().has_value(), c.admitted) << c.iconUrl;
        FernhollowApp::setAdmitsLoopbackHttpForTesting(true);
        EXPECT_EQ(entry.iconAddress().has_value(), c.admittedWithTestHook) << c.iconUrl;
    }
    FernhollowApp::setAdmitsLoopbackHttpForTesting(false);
}

TEST(FernhollowApp, TheCompiledInListIsEmptyAndTheScreenShowsNoRows) {
    EXPECT_TRUE(FernhollowApp::all().isEmpty());
    MoreAppsView view;
    EXPECT_TRUE(view.cells().isEmpty());
    EXPECT_EQ(view.windowTitle(), "More Apps");
}

TEST(FernhollowApp, ListEntriesNeedAllFiveTexts) {
    const auto apps = FernhollowApp::fromJson(R"([
        {"name": "a", "title": "A", "subtitle": "s", "link": "https://a.invalid", "iconUrl": "https://a.invalid/i.png"},
        {"name": "b", "title": "B", "subtitle": "s", "link": "https://b.invalid"},
        {"name": "c", "title": 3, "subtitle": "s", "link": "https://c.invalid", "iconUrl": ""},
        "d"
    ])");
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].id(), "https://a.invalid");
    EXPECT_TRUE(FernhollowApp::fromJson("{not json").isEmpty());
}

}  // namespace
