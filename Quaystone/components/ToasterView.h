#pragma once

#include <QPointer>
#include <QWidget>

namespace quaystone {

class Toaster;

// Draws a presenter's current toast: a banner at most 400 px wide on the pad idiom and 320 px on the
// phone (the idiom read at each change and layout), placed by the banner's alignment; a progress
// notice centred; nothing without a toast.
class ToasterView : public QWidget {
    Q_OBJECT
public:
    explicit ToasterView(Toaster& toaster, QWidget* parent = nullptr);

    // The banner or progress view on show, or null.
    QWidget* toastView() const { return view_; }

    static constexpr int padBannerWidth = 400;
    static constexpr int phoneBannerWidth = 320;
    static int bannerMaximumWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();

    QPointer<Toaster> toaster_;
    QWidget* view_ = nullptr;
};

}  // namespace quaystone
