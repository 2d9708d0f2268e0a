/*
 * Checks the option enums' string forms and lookups: each enum's cases in declaration order as
 * `allCases` yields them, their raw values, parsing back with `fromRawValue`, titles, frame
 * colours and the recognition language table. `rawValues` and `expectRoundTrip` are generic over
 * the enum, so one loop serves every type. Parsing is checked to accept only an exact,
 * case-sensitive raw value and to return an empty result for anything else.
 */
#include "editor/DetectionSettings.h"
#include "editor/Options.h"

#include <gtest/gtest.h>

namespace {

using namespace lumaveil;

// Collects raw values in the order `allCases` yields them, so the comparisons also check the
// declared order of cases.
template <class E>
QStringList rawValues() {
    QStringList values;
    for (E option : allCases<E>()) values << rawValue(option);
    return values;
}

TEST(Options, RawValuesInDeclarationOrder) {
    // The raw values mix capitals, spaces and symbols, so they must be compared exactly rather
    // than derived from the case names.
    EXPECT_EQ(rawValues<CategoryOption>(), (QStringList{"Markup", "draw", "filter", "crop", "frame", "scan"}));
    EXPECT_EQ(rawValues<MarkupOption>(), (QStringList{"redact", "highlight", "Strike", "underline", "blur",
                                                      "pixelate", "invert", "focus"}));
    EXPECT_EQ(rawValues<BrushToolOption>(), (QStringList{"Pencil", "Medium Stroke", "Big Stroke", "Broad Brush"}));
    EXPECT_EQ(rawValues<FilterOption>(), (QStringList{"Original", "Gaussian", "Noir", "Fade", "Instant", "Mono",
                                                      "Sepia Tone", "Process", "Tonal", "Transfer", "Hexagonal"}));
    EXPECT_EQ(rawValues<CropOption>(), (QStringList{"Original", "Custom", "Square", "4:5", "5:4", "9:16", "16:9",
                                                    "4:3", "3:4", "3:2", "2:3"}));
    EXPECT_EQ(rawValues<BackgroundOption>(),
              (QStringList{"gradient1", "gradient2", "gradient3", "gradient4", "gradient5", "gradient6",
                           "gradient7", "gradient8", "gradient9", "gradient10"}));
    EXPECT_EQ(rawValues<DeviceFrameOption>(),
              (QStringList{"iphoneBlack", "iphoneWhite", "iphoneTitanium", "iphoneClassic", "ipad"}));
    EXPECT_EQ(rawValues<ScanOption>(), QStringList{"Tap to copy"});
    EXPECT_EQ(rawValues<DetectStrategy>(), (QStringList{"Detect Per Word", "Detect Per Line"}));
}

TEST(Options, CaseNamesMatchTheirRawValues) {
    EXPECT_EQ(rawValue(CategoryOption::annotate), "Markup");
    EXPECT_EQ(rawValue(MarkupOption::strikethrough), "Strike");
    EXPECT_EQ(rawValue(BrushToolOption::small), "Medium Stroke");
    EXPECT_EQ(rawValue(FilterOption::sepiaTone), "Sepia Tone");
    EXPECT_EQ(rawValue(CropOption::oneOne), "Square");
    EXPECT_EQ(rawValue(CropOption::nineSixteen), "9:16");
    EXPECT_EQ(rawValue(DetectStrategy::perLine), "Detect Per Line");
    // `firstCase` gives the first declared case.
    EXPECT_EQ(firstCase<FilterOption>(), FilterOption::original);
    EXPECT_EQ(firstCase<BackgroundOption>(), BackgroundOption::gradient1);
}

template <class E>
void expectRoundTrip() {
    // Every case of the enum must map to its raw value and back to itself; a duplicate raw value
    // would parse to the wrong case and fail here.
    for (E option : allCases<E>()) EXPECT_EQ(fromRawValue<E>(rawValue(option)), option) << rawValue(option).toStdString();
}

TEST(Options, EveryRawValueParsesBackToItsCase) {
    expectRoundTrip<CategoryOption>();
    expectRoundTrip<MarkupOption>();
    expectRoundTrip<BrushToolOption>();
    expectRoundTrip<FilterOption>();
    expectRoundTrip<CropOption>();
    expectRoundTrip<BackgroundOption>();
    expectRoundTrip<DeviceFrameOption>();
    expectRoundTrip<ScanOption>();
    expectRoundTrip<DetectStrategy>();
    expectRoundTrip<DetectLanguage>();
}

TEST(Options, OnlyAnExactCaseSensitiveMatchParses) {
    // Wrong case, a trailing space, the case's name instead of its raw value, an empty string and
    // a value past the last case are all rejected.
    EXPECT_FALSE(fromRawValue<CropOption>("square"));
    EXPECT_FALSE(fromRawValue<CropOption>("Square "));
    EXPECT_FALSE(fromRawValue<CategoryOption>("markup"));
    EXPECT_FALSE(fromRawValue<CategoryOption>("Draw"));
    EXPECT_FALSE(fromRawValue<MarkupOption>("strikethrough"));
    EXPECT_FALSE(fromRawValue<ScanOption>("Tap to Copy"));
    EXPECT_FALSE(fromRawValue<ScanOption>(""));
    EXPECT_FALSE(fromRawValue<DetectLanguage>("Vietnamese"));
    EXPECT_FALSE(fromRawValue<BackgroundOption>("gradient11"));
}

TEST(Options, MarkupTitles) {
    // Titles follow the same declaration order as `allCases`.
    const QStringList titles{"Redact", "Highlight", "Strike", "Underline", "Blur", "Pixelate", "Invert", "Focus"};
    QStringList actual;
    for (MarkupOption option : allCases<MarkupOption>()) actual << markupOptionTitle(option);
    EXPECT_EQ(actual, titles);
}

TEST(Options, DeviceFrameColours) {
    struct Case {
        DeviceFrameOption option;
        double r, g, b;
    };
    // Expected red, green and blue components as fractions, each matched within 1e-4, with every
    // frame fully opaque.
    const Case table[] = {{DeviceFrameOption::iphoneBlack, 0.08, 0.08, 0.08},
                          {DeviceFrameOption::iphoneWhite, 0.92, 0.92, 0.92},
                          {DeviceFrameOption::iphoneTitanium, 0.62, 0.63, 0.65},
                          {DeviceFrameOption::iphoneClassic, 0.12, 0.12, 0.12},
                          {DeviceFrameOption::ipad, 0.1, 0.1, 0.1}};
    for (const Case& c : table) {
        const QColor colour = deviceFrameColor(c.option);
        EXPECT_NEAR(colour.redF(), c.r, 1e-4) << rawValue(c.option).toStdString();
        EXPECT_NEAR(colour.greenF(), c.g, 1e-4);
        EXPECT_NEAR(colour.blueF(), c.b, 1e-4);
        EXPECT_EQ(colour.alphaF(), 1.0);
    }
}

TEST(DetectLanguage, DisplayNamesCodesAndModels) {
    struct Case {
        DetectLanguage language;
        const char* name;
        const char* code;
        const char* model;
    };
    const Case table[] = {
        {DetectLanguage::enUS, "English - United States", "en-US", "eng"},
        {DetectLanguage::frFR, "French - France", "fr-FR", "fra"},
        {DetectLanguage::itIT, "Italian - Italy", "it-IT", "ita"},
        {DetectLanguage::deDE, "German - Germany", "de-DE", "deu"},
        {DetectLanguage::esES, "Spanish - Spain", "es-ES", "spa"},
        {DetectLanguage::ptBR, "Portuguese - Brazil", "pt-BR", "por"},
        {DetectLanguage::zhHans, "Simplified Chinese - China", "zh-Hans", "chi_sim"},
        {DetectLanguage::zhHant, "Traditional Chinese - Taiwan", "zh-Hant", "chi_tra"},
        {DetectLanguage::yueHans, "Cantonese (Simplified)", "yue-Hans", "chi_sim"},
        {DetectLanguage::yueHant, "Cantonese (Traditional)", "yue-Hant", "chi_tra"},
        {DetectLanguage::koKR, "Korean - Korea", "ko-KR", "kor"},
        {DetectLanguage::jaJP, "Japanese - Japan", "ja-JP", "jpn"},
        {DetectLanguage::ruRU, "Russian - Russia", "ru-RU", "rus"},
        {DetectLanguage::ukUA, "Ukrainian - Ukraine", "uk-UA", "ukr"},
        {DetectLanguage::thTH, "Thai - Thailand", "th-TH", "tha"},
        {DetectLanguage::viVT, "Vietnamese - Vietnam", "vi-VT", "vie"},
    };
    const auto cases = allCases<DetectLanguage>();
    // The size is checked first, so indexing the table by the enum's position stays within bounds.
    ASSERT_EQ(cases.size(), std::size(table));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = table[i];
        // Row i must be the i-th declared case, so the table also fixes the order of languages.
        EXPECT_EQ(cases[i], c.language);
        EXPECT_EQ(rawValue(c.language), c.name);
        EXPECT_EQ(recognitionCode(c.language), c.code);
        // Each Cantonese entry shares its Tesseract model with the matching Chinese script.
        EXPECT_EQ(tesseractLanguage(c.language), c.model);
    }
    EXPECT_EQ(fromRawValue<DetectLanguage>("Vietnamese - Vietnam"), DetectLanguage::viVT);
    // Codes come out in the order given, not in declaration order: Japanese comes before English
    // here.
    EXPECT_EQ(recognitionCodes({DetectLanguage::jaJP, DetectLanguage::enUS}), (QStringList{"ja-JP", "en-US"}));
}

}  // namespace
