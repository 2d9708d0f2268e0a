#include "flow/Config.h"
#include "shell/AppInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(AppInfo, FillsTheLibraryRecordAndIsIdempotent) {
    auto& app = quaystone::Config::app();
    app.websiteUrl = QUrl("https://kept.invalid");
    lumaveil::configureAppInfo();
    const quaystone::Config::App once = app;
    lumaveil::configureAppInfo();
    EXPECT_EQ(app.name, "Lumaveil - Redact & Highlight");
    EXPECT_TRUE(app.id.startsWith("id"));
    EXPECT_EQ(app.id, once.id);
    EXPECT_EQ(app.termsUrl, once.termsUrl);
    EXPECT_EQ(app.privacyPolicyUrl, once.privacyPolicyUrl);
    EXPECT_EQ(app.websiteUrl, QUrl("https://kept.invalid"));  // fields it does not own stay
    EXPECT_EQ(app.appIcon, "ProIcon");
    EXPECT_TRUE(quaystone::Config::writeReviewUrl().has_value());
}

}  // namespace
