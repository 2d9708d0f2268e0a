#pragma once

#include "Config.h"
#include "V0AskRatingView.h"

namespace quaystone {

class AvatarDisc;

// One testimonial: its title, its text, and the author's avatar beside five stars and the name.
class V0AskRatingView::TestimonialRow : public QWidget {
public:
    explicit TestimonialRow(Config::Testimonial testimonial, QWidget* parent = nullptr);

    const Config::Testimonial& testimonial() const { return testimonial_; }
    AvatarDisc* avatar() const { return avatar_; }

private:
    Config::Testimonial testimonial_;
    AvatarDisc* avatar_ = nullptr;
};

}  // namespace quaystone
