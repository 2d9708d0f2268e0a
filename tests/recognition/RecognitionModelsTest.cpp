// The model table's part that the editor sees: which model reads each of its language codes, and
// which installed models read text. No models needed.
#include "platform/recognition/RecognitionModels.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RecognitionModels, EveryCodeMapsToItsModel) {
    const std::pair<const char*, const char*> table[] = {
        {"en-US", "eng"},     {"fr-FR", "fra"},     {"it-IT", "ita"},      {"de-DE", "deu"},
        {"es-ES", "spa"},     {"pt-BR", "por"},     {"zh-Hans", "chi_sim"}, {"zh-Hant", "chi_tra"},
        {"yue-Hans", "chi_sim"}, {"yue-Hant", "chi_tra"}, {"ko-KR", "kor"}, {"ja-JP", "jpn"},
        {"ru-RU", "rus"},     {"uk-UA", "ukr"},     {"th-TH", "tha"},      {"vi-VT", "vie"},
    };
    for (const auto& [code, model] : table)
        EXPECT_EQ(platform::RecognitionModels::forCode(code).value_or("?"), model) << code;
}

TEST(RecognitionModels, UnknownOrMisspelledCodesHaveNoModel) {
    for (const char* code : {"vi-VN", "en", "EN-US", "", "zh-hans", "../eng"})
        EXPECT_FALSE(platform::RecognitionModels::forCode(code).has_value()) << code;
}

TEST(RecognitionModels, ListKeepsPriorityOrderAndDropsDuplicatesAndUnknowns) {
    const QStringList models = platform::RecognitionModels::forCodes(
        {"zh-Hant", "en-US", "yue-Hant", "xx-XX", "yue-Hans", "zh-Hans", "en-US", "vi-VT"});
    EXPECT_EQ(models, (QStringList{"chi_tra", "eng", "chi_sim", "vie"}));
}

// A screen's language tag names its model by language and script, whatever its region.
TEST(RecognitionModels, LanguageTagsFindTheModelOfTheirLanguageAndScript) {
    const std::pair<const char*, const char*> table[] = {
        {"zh-CN", "chi_sim"}, {"zh-TW", "chi_tra"}, {"zh-HK", "chi_tra"}, {"zh-Hans", "chi_sim"},
        {"vi-VN", "vie"},     {"en-GB", "eng"},     {"en", "eng"},        {"pt-PT", "por"},
        {"ja-JP", "jpn"},     {"ko-KR", "kor"},     {"uk-UA", "ukr"},     {"th-TH", "tha"},
    };
    for (const auto& [tag, model] : table)
        EXPECT_EQ(platform::RecognitionModels::forLanguageTag(tag).value_or("?"), model) << tag;
    for (const char* tag : {"xx-XX", "", "nl-NL", "sr-Latn"})
        EXPECT_FALSE(platform::RecognitionModels::forLanguageTag(tag).has_value()) << tag;
}

// The orientation model installed beside the languages reads no text: the recogniser doesn't list it.
TEST(RecognitionModels, TheOrientationModelIsNoInstalledLanguage) {
    EXPECT_FALSE(platform::RecognitionModels::readsText("osd"));
    EXPECT_TRUE(platform::RecognitionModels::readsText("eng"));
    EXPECT_TRUE(platform::RecognitionModels::readsText("script/Latin")) << "a model outside the table still reads";
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    for (const char* name : {"eng.traineddata", "osd.traineddata", "kor.traineddata"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::TwoStageTextRecognizer recognizer(1);
    EXPECT_EQ(recognizer.installedModels(), (QStringList{"eng", "kor"}));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}

// Each family's first model starts on a worker of its own, so the family vote's engines start side by
// side; the list's other models follow in order.
TEST(RecognitionModels, FamilyHeadsHaveWorkersOfTheirOwn) {
    const QStringList models{"eng", "fra", "ita", "deu", "spa", "por", "chi_sim", "chi_tra",
                             "kor", "jpn", "rus", "ukr", "tha", "vie"};
    const std::vector<std::pair<const char*, int>> homes{
        {"eng", 0}, {"chi_sim", 1}, {"chi_tra", 2}, {"kor", 3}, {"jpn", 4}, {"rus", 5}, {"tha", 0},
        {"fra", 1}, {"ita", 2}, {"deu", 3}, {"spa", 4}, {"por", 5}, {"ukr", 0}, {"vie", 1}};
    for (const auto& [model, home] : homes)
        EXPECT_EQ(platform::RecognitionModels::homeWorker(QString::fromLatin1(model), models, 6), home) << model;
    EXPECT_EQ(platform::RecognitionModels::homeWorker("jpn", {"jpn"}, 6), 0);
    EXPECT_EQ(platform::RecognitionModels::homeWorker("kor", {"eng", "fra", "kor"}, 2), 1) << "heads first";
    EXPECT_EQ(platform::RecognitionModels::homeWorker("osd", models, 6), 0) << "not in the list";
}

}  // namespace
