#pragma once

#include <QWidget>

namespace quaystone {

class Toaster;
class ToasterView;

// A presenter's toasts laid over a host widget: it covers the host, follows its size, stays on top,
// and lets every mouse event through to the host. Padded 16 px at both sides.
class ToastOverlay : public QWidget {
    Q_OBJECT
public:
    ToastOverlay(QWidget* host, Toaster& toaster);

    ToasterView* toasterView() const { return view_; }

    static constexpr int horizontalPadding = 16;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* host_;
    ToasterView* view_;
};

// Lays the presenter's toasts over the host; the host owns the overlay.
ToastOverlay* toastOverlay(QWidget* host, Toaster& toaster);

}  // namespace quaystone
