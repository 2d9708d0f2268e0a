/*
 * Lets the user choose one image file, through a window-modal file dialog or the test seam
 * chooseFile, and hands a chosen path to ImageIntake::takePickedFile; an empty path ends with
 * nothing taken.
 */
#include "ImagePicker.h"

#include "ImageIntake.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace lumaveil {

QStringList ImagePicker::nameFilters() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    // Formats whose names differ only in case give the same pattern once lowered, so duplicates
    // are dropped before joining.
    patterns.removeDuplicates();
    return {QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("All files (*)")};
}

bool ImagePicker::pick(QWidget* parent, ImageIntake& intake) {
    QString path;
    if (chooseFile) {
        path = chooseFile(parent);
    } else {
        QFileDialog dialog(parent, QStringLiteral("Choose a photo"),
                           QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFilters());
        dialog.setWindowModality(Qt::WindowModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    // A cancel, an empty selection or an empty seam result all leave the path empty, so nothing
    // reaches the intake and the caller hears false.
    if (path.isEmpty()) return false;
    intake.takePickedFile(path);
    return true;
}

}  // namespace lumaveil
