/*
 * Finds the folders that recognition models live in and lists what is installed there. Tesseract's
 * data folder comes from TESSDATA_PREFIX or a fixed list of distribution folders. The line models'
 * folder comes from LUMAVEIL_RECOGNITION_DATA or a build setting. The detector's file is found
 * through that folder's models.json. Each lookup returns an empty string or list when nothing is
 * found, so callers test for empty rather than for errors.
 */
#include "RecognitionFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

QString recognitionDataFolder() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        const QString nested = QDir(prefix).filePath(QStringLiteral("tessdata"));
        // Both "/opt/x" holding a "tessdata" subfolder and the data folder itself are accepted as
        // the prefix; the subfolder wins when it exists.
        return QFileInfo(nested).isDir() ? nested : prefix;
    }
    // Tried in this order, so a Tesseract 5 install is preferred over a 4.00 one when both are
    // present.
    for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                               "/usr/share/tessdata", "/usr/local/share/tessdata"})
        if (QFileInfo(QString::fromLatin1(folder)).isDir()) return QString::fromLatin1(folder);
    return {};
}

QStringList installedRecognitionModels() {
    const QString folder = recognitionDataFolder();
    if (folder.isEmpty()) return {};
    // Tesseract lists the folder's models with those of its subfolders ("script/Latin").
    QStringList models;
    const QDir root(folder);
    // Subfolders are walked too, so names come back relative to the root, such as "eng" and
    // "script/Latin".
    QDirIterator files(folder, {QStringLiteral("*.traineddata")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = root.relativeFilePath(files.next());
        // sizeof counts the string's terminating null, hence the minus one: 12 characters are cut,
        // turning "script/Latin.traineddata" into "script/Latin".
        models.append(path.left(path.size() - qsizetype(sizeof(".traineddata") - 1)));
    }
    models.sort();
    return models;
}

}  // namespace platform

namespace platform {

QString recognitionModelsFolder() {
    // A variable that is set but empty is not replaced by the build folder; it yields an empty
    // folder and so an empty result.
    const QString folder = qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_DATA")
                               ? qEnvironmentVariable("LUMAVEIL_RECOGNITION_DATA")
                               : QStringLiteral(LUMAVEIL_RECOGNITION_DATA_DIR);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString lineDetectorModel(const QString& folder) {
    if (folder.isEmpty()) return {};
    QFile manifest(QDir(folder).filePath(QStringLiteral("models.json")));
    if (!manifest.open(QIODevice::ReadOnly)) return {};
    const QJsonArray prepared = QJsonDocument::fromJson(manifest.readAll())
                                    .object()[QLatin1String("detector")]
                                    .toObject()[QLatin1String("prepared")]
                                    .toArray();
    // Only the first entry marked for "opencv" is considered; if its name is bad or its file is
    // missing, the result is empty and later entries are never tried.
    for (const QJsonValue& entry : prepared) {
        const QJsonObject form = entry.toObject();
        if (form[QLatin1String("for")].toString() != QLatin1String("opencv")) continue;
        const QString name = form[QLatin1String("file")].toString();
        // A name, not a path: the manifest lies beside the models it names.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) return {};
        const QString path = QDir(folder).filePath(name);
        return QFileInfo(path).isFile() ? path : QString();
    }
    return {};
}

QString lineReaderScript() { return QStringLiteral(LUMAVEIL_LINE_READER_SCRIPT); }

QString nodeProgram() {
    const QString node = qEnvironmentVariable("LUMAVEIL_NODE");
    // An empty or unset variable falls back to "node", found through the search path.
    return node.isEmpty() ? QStringLiteral("node") : node;
}

}  // namespace platform
