#pragma once

#include <QWidget>

class QPushButton;
class QSlider;

namespace platform {

// The cropper's controls: Cancel, rotate by a quarter turn, the straightening dial, Reset and Done.
// The dial runs in tenths of a degree.
class CropToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CropToolbar(QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* rotateButton() const { return rotate_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* doneButton() const { return done_; }
    QSlider* straightenSlider() const { return straighten_; }

private:
    QPushButton* cancel_;
    QPushButton* rotate_;
    QPushButton* reset_;
    QPushButton* done_;
    QSlider* straighten_;
};

}  // namespace platform
