#pragma once

#include "CropInfo.h"

#include <QImage>
#include <QTransform>

namespace platform {

class CropDialog;

// Told exactly once how a cropper ended. Dismissing the cropper is the delegate's job.
class CropDialogDelegate {
public:
    virtual ~CropDialogDelegate() = default;
    virtual void cropDialogDidCrop(CropDialog* cropper, const QImage& cropped, const QTransform& transform,
                                   const CropInfo& info) = 0;
    virtual void cropDialogDidCancel(CropDialog* cropper) = 0;
};

}  // namespace platform
