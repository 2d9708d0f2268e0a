/*
 * Checks how the Tesseract data folder is picked from TESSDATA_PREFIX and which files in it count
 * as installed models. Each test points the variable at a fresh temporary folder and puts back the
 * caller's value at the end, so the tests don't affect each other or the environment.
 */
#include "platform/RecognitionLanguages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RecognitionLanguages, DataFolderFollowsThePrefixAndItsTessdataSubfolder) {
    // Whether the variable was set is kept apart from its value, so an unset variable is unset
    // again rather than set to empty.
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    EXPECT_EQ(platform::recognitionDataFolder(), root.path());
    // Once the prefix holds a "tessdata" subfolder, that subfolder is the answer instead of the
    // prefix itself.
    ASSERT_TRUE(QDir(root.path()).mkdir("tessdata"));
    EXPECT_EQ(platform::recognitionDataFolder(), root.filePath("tessdata"));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}

// The installed models are the folder's model files, those of its subfolders by their path; other
// files are no model (which models read text the recognition wing's table tells).
TEST(RecognitionLanguages, InstalledModelsAreTheFoldersModelFiles) {
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    EXPECT_TRUE(platform::installedRecognitionModels().isEmpty());
    ASSERT_TRUE(QDir(root.path()).mkpath("script"));
    // "pdf.ttf" lacks the model extension and must be left out; the subfolder file checks that a
    // nested model is named by its relative path.
    for (const char* name : {"eng.traineddata", "osd.traineddata", "chi_sim.traineddata", "pdf.ttf", "script/Latin.traineddata"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The expected list is in sorted order, not the order the files were made.
    EXPECT_EQ(platform::installedRecognitionModels(), (QStringList{"chi_sim", "eng", "osd", "script/Latin"}));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}
