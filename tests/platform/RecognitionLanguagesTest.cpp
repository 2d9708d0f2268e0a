#include "platform/RecognitionLanguages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RecognitionLanguages, EveryCodeMapsToItsModel) {
    const std::pair<const char*, const char*> table[] = {
        {"en-US", "eng"},     {"fr-FR", "fra"},     {"it-IT", "ita"},      {"de-DE", "deu"},
        {"es-ES", "spa"},     {"pt-BR", "por"},     {"zh-Hans", "chi_sim"}, {"zh-Hant", "chi_tra"},
        {"yue-Hans", "chi_sim"}, {"yue-Hant", "chi_tra"}, {"ko-KR", "kor"}, {"ja-JP", "jpn"},
        {"ru-RU", "rus"},     {"uk-UA", "ukr"},     {"th-TH", "tha"},      {"vi-VT", "vie"},
    };
    for (const auto& [code, model] : table)
        EXPECT_EQ(platform::tesseractLanguageForCode(code).value_or("?"), model) << code;
}

TEST(RecognitionLanguages, UnknownOrMisspelledCodesHaveNoModel) {
    for (const char* code : {"vi-VN", "en", "EN-US", "", "zh-hans", "../eng"})
        EXPECT_FALSE(platform::tesseractLanguageForCode(code).has_value()) << code;
}

TEST(RecognitionLanguages, ListKeepsPriorityOrderAndDropsDuplicatesAndUnknowns) {
    const QStringList models = platform::tesseractLanguagesForCodes(
        {"zh-Hant", "en-US", "yue-Hant", "xx-XX", "yue-Hans", "zh-Hans", "en-US", "vi-VT"});
    EXPECT_EQ(models, (QStringList{"chi_tra", "eng", "chi_sim", "vie"}));
}

}  // namespace

TEST(RecognitionLanguages, DataFolderFollowsThePrefixAndItsTessdataSubfolder) {
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    EXPECT_EQ(platform::recognitionDataFolder(), root.path());
    ASSERT_TRUE(QDir(root.path()).mkdir("tessdata"));
    EXPECT_EQ(platform::recognitionDataFolder(), root.filePath("tessdata"));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}

// The installed models are the folder's model files, those of its subfolders by their path; the
// orientation model and other files are no language.
TEST(RecognitionLanguages, InstalledModelsAreTheFoldersModelFiles) {
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    EXPECT_TRUE(platform::installedRecognitionModels().isEmpty());
    ASSERT_TRUE(QDir(root.path()).mkpath("script"));
    for (const char* name : {"eng.traineddata", "osd.traineddata", "chi_sim.traineddata", "pdf.ttf", "script/Latin.traineddata"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(platform::installedRecognitionModels(), (QStringList{"chi_sim", "eng", "script/Latin"}));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}
