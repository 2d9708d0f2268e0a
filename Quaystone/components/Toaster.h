#pragma once

#include "Color.h"
#include "Image.h"
#include "services/Debouncer.h"

#include <QObject>
#include <QString>

#include <optional>
#include <variant>

namespace quaystone {

// The library's in-app notice: one current toast per presenter, hidden a fixed delay (3.0 s) after
// the last showToast. Every change of the toast happens on the main thread.
class Toaster : public QObject {
    Q_OBJECT
public:
    struct Banner {
        QString title;
        std::optional<QString> subtitle;
        std::optional<Image> image;
        Color color;
        Qt::Alignment alignment = Qt::AlignCenter;
        bool operator==(const Banner&) const = default;
    };
    struct Progress {
        std::optional<QString> title;
        bool operator==(const Progress&) const = default;
    };
    using Toast = std::variant<Banner, Progress>;

    static constexpr double defaultHideDelay = 3.0;

    // Made once, on first use from any thread, and kept on the main thread for the whole run.
    static Toaster& shared();

    // An independent presenter; tests shorten the delay. Create it on the main thread.
    explicit Toaster(double hideDelay = defaultHideDelay, QObject* parent = nullptr);

    const std::optional<Toast>& toast() const { return toast_; }
    double hideDelay() const { return debouncer_.delay(); }

    // Shows the toast on the next main-loop turn, replacing any current one, and restarts the hide
    // countdown. From another thread the whole call hops to the main thread first: the debouncer
    // and its timers are main-thread only. The hide then comes at most one loop turn later.
    void showToast(const Toast& toast);

signals:
    void toastChanged();

private:
    void setToast(std::optional<Toast> toast);
    void scheduleHide();

    std::optional<Toast> toast_;
    Debouncer debouncer_;
};

}  // namespace quaystone
