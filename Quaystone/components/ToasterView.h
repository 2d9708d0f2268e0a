#pragma once

#include "Toaster.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPropertyAnimation;

namespace quaystone {

// Draws a presenter's current toast: a banner at most 400 px wide on the pad idiom and 320 px on the
// phone (the idiom read at each change and layout), placed by the banner's alignment; a progress
// notice centred; nothing without a toast. A banner comes in from the top edge and fades in, and
// leaves the same way; a progress notice fades. The view on show changes at once: a leaving toast is
// only drawn until its transition ends.
class ToasterView : public QWidget {
    Q_OBJECT
public:
    explicit ToasterView(Toaster& toaster, QWidget* parent = nullptr);

    // The banner or progress view on show, or null.
    QWidget* toastView() const { return view_; }
    // The transitions of the toast on show: its fade, and its move (banners only); null without them.
    QPropertyAnimation* fadeTransition() const { return fade_; }
    QPropertyAnimation* moveTransition() const { return move_; }
    // Toasts still drawn while they leave.
    int leavingCount() const;

    static constexpr int padBannerWidth = 400;
    static constexpr int phoneBannerWidth = 320;
    static int bannerMaximumWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    void enter();
    void leave();
    QRect restingGeometry() const;

    QPointer<Toaster> toaster_;
    std::optional<Toaster::Toast> shown_;
    QWidget* view_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;
    QPropertyAnimation* move_ = nullptr;
};

}  // namespace quaystone
