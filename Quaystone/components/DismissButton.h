#pragma once

#include <QAbstractButton>

#include <functional>

namespace quaystone {

// A plain "xmark" close button in the secondary label colour. Escape presses it too. It calls the
// dismiss action it was given, or closes its window when none was.
class DismissButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DismissButton(QWidget* parent = nullptr);

    void setDismissAction(std::function<void()> action) { dismiss_ = std::move(action); }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dismiss();

    std::function<void()> dismiss_;
};

}  // namespace quaystone
