#pragma once

#include "Config.h"
#include "V0OnboardView.h"

namespace quaystone {

class RoundedImageView;

// The first page: the app's icon, its name in the accent colour and the tagline.
class V0OnboardView::IntroPageView : public QWidget {
public:
    explicit IntroPageView(QWidget* parent = nullptr);
    RoundedImageView* icon() const { return icon_; }

private:
    RoundedImageView* icon_;
};

}  // namespace quaystone
