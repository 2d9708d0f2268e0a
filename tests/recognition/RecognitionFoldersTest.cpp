#include "platform/recognition/RecognitionFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RecognitionFolders, DataFolderFollowsThePrefixAndItsTessdataSubfolder) {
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

// The installed models are the folder's model files, those of its subfolders by their path; other
// files are no model (which models read text the recognition wing's table tells).
TEST(RecognitionFolders, InstalledModelsAreTheFoldersModelFiles) {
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
    EXPECT_EQ(platform::installedRecognitionModels(), (QStringList{"chi_sim", "eng", "osd", "script/Latin"}));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}

// The detector is the file the manifest beside it names for OpenCV; nothing when either is missing or
// the name would lead out of the folder.
TEST(RecognitionFolders, TheDetectorIsTheFileTheManifestNames) {
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    EXPECT_TRUE(platform::lineDetectorModel(folder.path()).isEmpty()) << "no manifest";
    const QByteArray manifest = R"({"detector": {"prepared": [
        {"for": "worker", "file": "for-the-worker.onnx"},
        {"for": "opencv", "file": "for-opencv.onnx"}]}})";
    write("models.json", manifest);
    EXPECT_TRUE(platform::lineDetectorModel(folder.path()).isEmpty()) << "the named file is missing";
    write("for-opencv.onnx", "model");
    EXPECT_EQ(platform::lineDetectorModel(folder.path()), folder.filePath("for-opencv.onnx"));
    write("models.json", R"({"detector": {"prepared": [{"for": "opencv", "file": "../for-opencv.onnx"}]}})");
    EXPECT_TRUE(platform::lineDetectorModel(folder.path()).isEmpty()) << "a path out of the folder";
    write("models.json", "not json");
    EXPECT_TRUE(platform::lineDetectorModel(folder.path()).isEmpty());
    EXPECT_TRUE(platform::lineDetectorModel(QString()).isEmpty());
}
