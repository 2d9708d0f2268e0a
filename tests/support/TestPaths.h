#pragma once

#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Gives each test its own folders, its own preferences store and an empty clipboard.
class TestPaths : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        platform::Paths::overrideRoot(root.path());
        platform::UserDefaults::setStandard(defaults.get());
        // An image an earlier test left on the clipboard would be taken in as a shared image.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::clipboard()->clear();
    }

    void TearDown() override {
        platform::UserDefaults::setStandard(nullptr);
        platform::Paths::clearOverrides();
    }

    QTemporaryDir root;
    // Made with the fixture, so a fixture's services can be built on it.
    std::unique_ptr<platform::UserDefaults> defaults =
        std::make_unique<platform::UserDefaults>(root.filePath(QStringLiteral("preferences.cbor")));
};

}  // namespace testsupport
