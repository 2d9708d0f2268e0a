#pragma once

#include <QWidget>

#include <functional>

namespace quaystone {

// As WindowFinder, but reports only when there is a window; no retry.
class WindowAccessor : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(QWidget* window)>;
    explicit WindowAccessor(Callback onWindow, QWidget* parent = nullptr);
};

}  // namespace quaystone
