#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QProgressBar;
class QPushButton;

namespace platform {

// The desktop's share sheet for one image: "Save As..." writes it to a new file of the user's
// choosing (no metadata of any original comes along), "Copy" puts it on the clipboard. Window-modal
// over its parent; `finished` fires once, however it closes. The image is encoded and written on a
// worker while the sheet shows it is busy and can't be closed; a failure says why in a message box.
class ShareSheet : public QDialog {
    Q_OBJECT
public:
    ShareSheet(const QImage& image, const QString& title, QWidget* parent);

    // Writes the image to `path` (format from the suffix, PNG when there is none), atomically.
    static bool saveImage(const QImage& image, const QString& path, QString* error = nullptr);

    // Test hook: replaces the file dialog; returns the chosen path, empty for a cancel.
    static inline std::function<QString(QWidget* parent, const QString& suggested)> chooseSavePath;

    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* copyButton() const { return copyButton_; }
    // A write is on its way.
    bool saving() const { return saving_; }
    QProgressBar* busyIndicator() const { return busy_; }

    void reject() override;

signals:
    void saved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveAs();
    void finishSave(const QString& path, bool ok, const QString& error);
    void setSaving(bool saving);
    void copy();

    QImage image_;
    QPushButton* saveButton_;
    QPushButton* copyButton_;
    QPushButton* cancelButton_;
    QProgressBar* busy_;
    bool saving_ = false;
};

}  // namespace platform
