/*
 * Finds what text recognition runs with: the Tesseract data folder and the models installed in it,
 * a separate folder of recognition models, the line-reader script, and the node program that runs
 * it. Environment variables come first, then built-in folders or defaults.
 */
#include "RecognitionLanguages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace platform {

QString recognitionDataFolder() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    // A set prefix wins, and its own tessdata subfolder is preferred when that exists.
    if (!prefix.isEmpty()) {
        const QString nested = QDir(prefix).filePath(QStringLiteral("tessdata"));
        return QFileInfo(nested).isDir() ? nested : prefix;
    }
    for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                               "/usr/share/tessdata", "/usr/local/share/tessdata"})
        if (QFileInfo(QString::fromLatin1(folder)).isDir()) return QString::fromLatin1(folder);
    // Empty when no known folder exists, so installedRecognitionModels then lists nothing.
    return {};
}

QStringList installedRecognitionModels() {
    const QString folder = recognitionDataFolder();
    if (folder.isEmpty()) return {};
    // Tesseract lists the folder's models with those of its subfolders ("script/Latin").
    QStringList models;
    const QDir root(folder);
    QDirIterator files(folder, {QStringLiteral("*.traineddata")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = root.relativeFilePath(files.next());
        // Drops the 12-character extension, so "script/Latin.traineddata" becomes "script/Latin".
        models.append(path.left(path.size() - qsizetype(sizeof(".traineddata") - 1)));
    }
    models.sort();
    return models;
}

}  // namespace platform

namespace platform {

QString recognitionModelsFolder() {
    // A variable that is set but empty gives an empty folder. The check below turns that into no
    // folder rather than falling back to the build default.
    const QString folder = qEnvironmentVariableIsSet("LUMAVEIL_RECOGNITION_DATA")
                               ? qEnvironmentVariable("LUMAVEIL_RECOGNITION_DATA")
                               : QStringLiteral(LUMAVEIL_RECOGNITION_DATA_DIR);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString lineReaderScript() { return QStringLiteral(LUMAVEIL_LINE_READER_SCRIPT); }

QString nodeProgram() {
    const QString node = qEnvironmentVariable("LUMAVEIL_NODE");
    return node.isEmpty() ? QStringLiteral("node") : node;
}

}  // namespace platform
