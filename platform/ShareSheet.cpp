#include "ShareSheet.h"

#include "AppIdentity.h"
#include "CheckedFile.h"

#include "ImageDecoder.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace platform {

ShareSheet::ShareSheet(const QImage& image, const QString& title, QWidget* parent)
    : QDialog(parent), image_(image) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* preview = new QLabel(this);
    preview->setAlignment(Qt::AlignCenter);
    if (!image.isNull())
        preview->setPixmap(QPixmap::fromImage(image.scaled(320, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    layout->addWidget(preview);
    auto* buttons = new QDialogButtonBox(this);
    saveButton_ = buttons->addButton(QStringLiteral("Save As..."), QDialogButtonBox::ActionRole);
    copyButton_ = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(saveButton_, &QPushButton::clicked, this, &ShareSheet::saveAs);
    connect(copyButton_, &QPushButton::clicked, this, &ShareSheet::copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool ShareSheet::saveImage(const QImage& image, const QString& path, QString* error) {
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpg") format = "jpeg";
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) format = "png";
    // Encoded in memory first: the file is then written, checked and renamed into place only when whole,
    // and a full disk leaves whatever was there before. Text metadata the image picked up is left out.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg") writer.setQuality(92);
    const QImage bare = ImageDecoder::withoutText(image);
    const QImage pixels = format == "jpeg" ? bare.convertToFormat(QImage::Format_RGB32) : bare;
    if (!writer.write(pixels)) {
        if (error) *error = writer.errorString();
        return false;
    }
    return CheckedFile::writeWhole(path, bytes, error);
}

void ShareSheet::saveAs() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested =
        folder + QStringLiteral("/%1 %2.png").arg(AppIdentity::current().displayName, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    const QString path = chooseSavePath
                             ? chooseSavePath(this, suggested)
                             : QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), suggested,
                                                            QStringLiteral("PNG image (*.png);;JPEG image (*.jpg *.jpeg)"));
    if (path.isEmpty()) return;  // back to the sheet
    QString error;
    if (!saveImage(image_, path, &error)) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    QStringLiteral("The image could not be saved: %1").arg(error), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    emit saved(path);
    accept();
}

void ShareSheet::copy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image_);
    accept();
}

}  // namespace platform
