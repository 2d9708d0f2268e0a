/*
 * Builds the cropper's control row: four buttons and the straightening slider, which takes the
 * row's spare width.
 */
#include "CropToolbar.h"

#include "CropGeometry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>

namespace platform {

CropToolbar::CropToolbar(QWidget* parent)
    : QWidget(parent),
      cancel_(new QPushButton(tr("Cancel"), this)),
      rotate_(new QPushButton(tr("Rotate"), this)),
      reset_(new QPushButton(tr("Reset"), this)),
      done_(new QPushButton(tr("Done"), this)),
      straighten_(new QSlider(Qt::Horizontal, this)) {
    const int limit = int(CropGeometry::maxStraightenAngle * 10);
    // ±45 degrees counted in tenths gives a range of -450 to 450.
    straighten_->setRange(-limit, limit);
    straighten_->setValue(0);
    straighten_->setToolTip(tr("Straighten"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(cancel_);
    row->addWidget(rotate_);
    row->addWidget(straighten_, 1);
    row->addWidget(reset_);
    row->addWidget(done_);
    // Done is the default button, so Enter in the dialog triggers it.
    done_->setDefault(true);
}

}  // namespace platform
