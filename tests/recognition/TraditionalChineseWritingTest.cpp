// Traditional Chinese writing: the forms its screens take from the Traditional Chinese model's
// reading (the table's test is ScreenFormsTest's).
#include "ScreenFormsCase.h"

#include <gtest/gtest.h>

namespace {

using platform::ModelFamily;
using screenforms::FormsCase;
using screenforms::ScreenFormsTest;
using screenforms::testName;

INSTANTIATE_TEST_SUITE_P(
    TraditionalChinese, ScreenFormsTest,
    testing::Values(
        // Traditional: a traditional form of the neural reader's simplified character, aligned.
        FormsCase{"traditional form", ModelFamily::ChineseTraditional, "帐號、備份", "帳號、備份", "帳號、備份"},
        FormsCase{"traditional form read unsurely", ModelFamily::ChineseTraditional, "帐號", "帳號", "帳號", 0.95, 30},
        // Another character than a form of it is a misreading of one or the other: the neural one stands
        // where it is sure, Tesseract's where the neural reader doubted it and Tesseract did not.
        FormsCase{"look-alike read surely stays", ModelFamily::ChineseTraditional, "源幕使用時間", "螢幕使用時間",
                  "源幕使用時間"},
        FormsCase{"doubted look-alike goes", ModelFamily::ChineseTraditional, "源幕", "螢幕", "螢幕", 0.5, 90},
        FormsCase{"doubted against unsure stays", ModelFamily::ChineseTraditional, "源幕", "螢幕", "源幕", 0.5, 50},
        FormsCase{"tesseract misreading stays", ModelFamily::ChineseTraditional, "設定", "設走", "設定"}),
    [](const auto& info) { return testName(info.param.name); });

}  // namespace
