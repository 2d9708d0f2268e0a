#pragma once

#include "editor/Options.h"
#include "editor/StateManager.h"

#include <QImage>
#include <QWidget>

namespace lumaveil {

// One tile of the frame bar: the device around a plain screen on a soft rounded card, over its caption.
class FrameBarItem : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize thumbnailPoints{72, 110};  // rendered at this size, shown fitted into pictureSize
    static constexpr QSize pictureSize{56, 88};
    static constexpr int padding = 6;
    static constexpr int spacing = 6;

    FrameBarItem(DeviceFrameOption option, StateManager& state, QWidget* parent = nullptr);

    DeviceFrameOption option() const { return option_; }
    bool isSelected() const { return state_.deviceFrameOption() == option_; }
    QString caption() const { return captionFor(option_); }
    static QString captionFor(DeviceFrameOption option);
    // The device picture; rendered once per option and screen scale, since it never changes.
    QImage thumbnail() const;

    QSize sizeHint() const override;

signals:
    void tapped(DeviceFrameOption option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DeviceFrameOption option_;
    StateManager& state_;
};

}  // namespace lumaveil
