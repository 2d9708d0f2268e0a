#pragma once

#include "editor/Options.h"
#include "editor/StateManager.h"

#include <QImage>
#include <QPropertyAnimation>
#include <QWidget>

namespace lumaveil {

// One tile of the frame bar: the device around a plain screen on a soft rounded card, over its caption.
// The selection changes at once; its yellow border and caption ease in and out over 0.15 s.
class FrameBarItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal selection READ selection WRITE setSelection)
public:
    static constexpr QSize thumbnailPoints{72, 110};  // rendered at this size, shown fitted into pictureSize
    static constexpr QSize pictureSize{56, 88};
    static constexpr int padding = 6;
    static constexpr int spacing = 6;
    static constexpr int selectionDurationMs = 150;

    FrameBarItem(DeviceFrameOption option, StateManager& state, QWidget* parent = nullptr);

    DeviceFrameOption option() const { return option_; }
    bool isSelected() const { return state_.deviceFrameOption() == option_; }
    QString caption() const { return captionFor(option_); }
    static QString captionFor(DeviceFrameOption option);
    // The device picture; rendered once per option and screen scale, since it never changes.
    QImage thumbnail() const;
    // How selected the tile is painted: 0 not at all, 1 fully, between while the yellow moves.
    qreal selection() const { return selection_; }
    void setSelection(qreal selection);
    QPropertyAnimation* selectionAnimation() { return &selectionAnimation_; }

    QSize sizeHint() const override;

signals:
    void tapped(DeviceFrameOption option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followSelection();

    DeviceFrameOption option_;
    StateManager& state_;
    qreal selection_;
    QPropertyAnimation selectionAnimation_;
};

}  // namespace lumaveil
