/*
 * Stacks a CropArea over a toolbar, wires the toolbar's controls to the area, and turns Done or
 * Cancel into a single delegate call guarded by finished_. The delegate then calls dismiss, which
 * hides the dialog and deletes it on a later pass of the event loop.
 */
#include "CropDialog.h"

#include "CropArea.h"
#include "CropDialogDelegate.h"
#include "CropGeometry.h"
#include "CropToolbar.h"

#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace platform {

CropDialog::CropDialog(const QImage& image, const CropConfiguration& configuration, CropToolbar* toolbar,
                       QWidget* parent)
    : QDialog(parent),
      image_(image),
      configuration_(configuration),
      area_(new CropArea(image, configuration.minimumCropSide, this)),
      toolbar_(toolbar ? toolbar : new CropToolbar) {
    setWindowTitle(tr("Crop"));
    // Reparenting makes the dialog own the toolbar, whether it was handed in or is the default
    // one.
    toolbar_->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_, 1);
    column->addWidget(toolbar_);

    toolbar_->rotateButton()->setVisible(configuration_.allowsRotation);
    toolbar_->straightenSlider()->setVisible(configuration_.allowsStraightening);
    connect(toolbar_->cancelButton(), &QPushButton::clicked, this, &CropDialog::finishWithCancel);
    connect(toolbar_->doneButton(), &QPushButton::clicked, this, &CropDialog::finishWithCrop);
    connect(toolbar_->rotateButton(), &QPushButton::clicked, area_, &CropArea::rotateQuarterTurn);
    // The slider is reset with its signals blocked, so setting it to 0 does not fire its own
    // straighten step before area_->reset clears the angle anyway.
    connect(toolbar_->resetButton(), &QPushButton::clicked, this, [this] {
        const QSignalBlocker block(toolbar_->straightenSlider());
        toolbar_->straightenSlider()->setValue(0);
        area_->reset();
    });
    connect(toolbar_->straightenSlider(), &QSlider::valueChanged, area_,
            [this](int tenths) { area_->setStraightenAngle(tenths / 10.0); });
    // With nothing to cut there is nothing to be done but cancel.
    toolbar_->doneButton()->setEnabled(!image_.isNull());
}

void CropDialog::presentFullWindow(QWidget* presenter) {
    QWidget* window = presenter ? presenter->window() : nullptr;
    if (window) {
        // Becomes a frameless child dialog of the presenter's top-level window and takes that
        // window's geometry, so it covers it.
        setParent(window, Qt::Dialog | Qt::FramelessWindowHint);
        setGeometry(window->geometry());
    }
    setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void CropDialog::dismiss() {
    hide();
    deleteLater();
}

void CropDialog::finishWithCrop() {
    // A null image returns without setting finished_, so Cancel can still end the dialog.
    // Otherwise the flag makes any later Done or Cancel do nothing, even when no delegate is set.
    if (finished_ || image_.isNull()) return;
    finished_ = true;
    const CropInfo info = area_->info();
    const QImage cropped = CropGeometry::cropImage(image_, info);
    if (delegate_)
        delegate_->cropDialogDidCrop(this, cropped,
                                     CropGeometry::sourceToFrame(image_.size(), info.quarterTurns, info.straightenAngle),
                                     info);
}

void CropDialog::finishWithCancel() {
    if (finished_) return;
    finished_ = true;
    if (delegate_) delegate_->cropDialogDidCancel(this);
}

void CropDialog::reject() {
    // Closing the window is a cancel; the dialog stays until its delegate dismisses it.
    finishWithCancel();
}

}  // namespace platform
