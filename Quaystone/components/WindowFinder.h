#pragma once

#include <QWidget>

#include <functional>

namespace quaystone {

// An invisible placeholder that reports the window it sits in, once, one event-loop turn after it
// is made: the window, or null when it is in none or was destroyed first. Later moves are not reported.
class WindowFinder : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(QWidget* window)>;
    explicit WindowFinder(Callback callback, QWidget* parent = nullptr);

    // The top-level widget the placeholder is shown in, or null.
    static QWidget* windowOf(const QWidget* placeholder);
    // Zero size, no input, no focus: nothing of it shows.
    static void makePlaceholder(QWidget* widget);
};

// Puts a WindowFinder behind the view.
QWidget* findWindow(QWidget* view, WindowFinder::Callback callback);

}  // namespace quaystone
