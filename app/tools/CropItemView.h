#pragma once

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QPropertyAnimation>

namespace lumaveil {

// One crop preset's tile: the crop the preset gives of the current image (the whole image for
// "Original" and "Custom"), 60 pt high and framed 2 pt inside its edge, above the caption; yellow
// while the preset is the state's crop option. Without a current image only the caption shows. The
// selection changes at once; its yellow comes and goes with the default animation.
class CropItemView : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal selection READ selection WRITE setSelection)
public:
    static constexpr int previewHeight = 60;
    static constexpr int spacing = 6;

    CropItemView(CropOption option, StateManager& state, platform::NotificationCenter& center,
                 QWidget* parent = nullptr);

    CropOption option() const { return option_; }
    bool isSelected() const { return state_.cropOption() == option_; }
    QString caption() const { return text(); }
    bool hasPreview() const { return !state_.currentImage().isNull(); }
    // Empty without a current image.
    QRect previewRect() const;
    QRect captionRect() const;
    // What the preview shows, at the preview's size.
    QImage preview() const { return preview_; }
    // How selected the tile is painted: 0 not at all, 1 fully, between while the yellow moves.
    qreal selection() const { return selection_; }
    void setSelection(qreal selection);
    QPropertyAnimation* selectionAnimation() { return &selectionAnimation_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize previewSize() const;
    void refreshSize();
    void selectCropOption();
    void followSelection();

    CropOption option_;
    StateManager& state_;
    platform::NotificationCenter& center_;
    QImage preview_;
    qreal selection_;
    QPropertyAnimation selectionAnimation_;
};

}  // namespace lumaveil
