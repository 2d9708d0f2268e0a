#include "ShareSheet.h"

#include "AppIdentity.h"
#include "CheckedFile.h"

#include "ImageDecoder.h"
#include "WholeWindowTitle.h"

#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QThreadPool>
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
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0);  // no share of the work is known: it just moves
    busy_->setTextVisible(false);
    busy_->setAccessibleName(QStringLiteral("Saving"));
    busy_->hide();
    layout->addWidget(busy_);
    auto* buttons = new QDialogButtonBox(this);
    saveButton_ = buttons->addButton(QStringLiteral("Save As..."), QDialogButtonBox::ActionRole);
    copyButton_ = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    cancelButton_ = buttons->addButton(QDialogButtonBox::Cancel);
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
    setSaving(true);
    // A large picture takes seconds to encode: the window keeps answering meanwhile.
    QPointer<ShareSheet> self(this);
    QThreadPool::globalInstance()->start([self, image = image_, path] {
        QString error;
        const bool ok = saveImage(image, path, &error);
        // The application carries the hand-back: the sheet may be gone by the time it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, path, ok, error] { if (self) self->finishSave(path, ok, error); },
            Qt::QueuedConnection);
    });
}

void ShareSheet::finishSave(const QString& path, bool ok, const QString& error) {
    setSaving(false);
    if (!ok) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    QStringLiteral("The image could not be saved: %1").arg(error), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // The sheet's title on its message, shown the way the sheet shows it.
        if (WholeWindowTitle::isWhole(*this)) WholeWindowTitle::apply(*box, windowTitle());
        box->open();
        return;
    }
    emit saved(path);
    accept();
}

void ShareSheet::setSaving(bool saving) {
    saving_ = saving;
    busy_->setVisible(saving);
    for (QPushButton* button : {saveButton_, copyButton_, cancelButton_}) button->setEnabled(!saving);
    if (saving) setCursor(Qt::BusyCursor);
    else unsetCursor();
}

void ShareSheet::reject() {
    if (!saving_) QDialog::reject();  // a half-written file is never left behind by a cancel
}

void ShareSheet::closeEvent(QCloseEvent* event) {
    if (saving_) event->ignore();
    else QDialog::closeEvent(event);
}

void ShareSheet::copy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image_);
    accept();
}

}  // namespace platform
