#pragma once

#include "CropConfiguration.h"
#include "CropInfo.h"

#include <QDialog>
#include <QImage>

namespace platform {

class CropArea;
class CropDialogDelegate;
class CropToolbar;

// A full-window cropper made from one image: a free cut with handles, quarter turns and a fine
// straightening angle. Done or Cancel (Escape and closing count as Cancel) tell the delegate once;
// the delegate then dismisses it.
class CropDialog : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of `toolbar`; nullptr gives the default one.
    CropDialog(const QImage& image, const CropConfiguration& configuration = {}, CropToolbar* toolbar = nullptr,
               QWidget* parent = nullptr);

    void setDelegate(CropDialogDelegate* delegate) { delegate_ = delegate; }
    CropDialogDelegate* delegate() const { return delegate_; }

    // Covers the window of `presenter` and takes the input until dismissed.
    void presentFullWindow(QWidget* presenter);
    // Closes and releases the cropper later, so it may be called from its own callbacks.
    void dismiss();

    QImage image() const { return image_; }
    CropArea* cropArea() const { return area_; }
    CropToolbar* toolbar() const { return toolbar_; }
    bool hasFinished() const { return finished_; }

    void finishWithCrop();
    void finishWithCancel();

protected:
    void reject() override;

private:
    QImage image_;
    CropConfiguration configuration_;
    CropArea* area_;
    CropToolbar* toolbar_;
    CropDialogDelegate* delegate_ = nullptr;
    bool finished_ = false;
};

}  // namespace platform
