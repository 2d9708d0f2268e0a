#pragma once

#include "V0AskRatingView.h"

#include <QStringList>

namespace quaystone {

class AvatarDisc;

// The fixed top: "Help Us Grow!", the laurels around "5.0", five stars, the plea and a row of five
// avatars, each overlapping the one before it by 12 points.
class V0AskRatingView::HeroSection : public QWidget {
public:
    static constexpr int avatarOverlap = 12;

    explicit HeroSection(QWidget* parent = nullptr);

    static QStringList avatarNames();
    QList<AvatarDisc*> avatars() const { return avatars_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildAvatarRow();

    QList<AvatarDisc*> avatars_;
};

}  // namespace quaystone
