#pragma once

#include "editor/Options.h"
#include "editor/StateManager.h"
#include "platform/Scheduler.h"
#include "tools/AppServices.h"

#include <QImage>
#include <QPropertyAnimation>
#include <QWidget>

namespace lumaveil {

// One tile of the filter bar: the current image through the tile's filter, 60 pt high in the picked
// photo's proportions, over the filter's name. The thumbnail is rendered when the tile comes on screen and on
// "LoadFilterItemViews"; later changes of the current image (the tool's own previews) leave it alone.
// The selection's yellow fades in and out with the default animation; the selection itself changes at once.
class FilterBarItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal selection READ selection WRITE setSelection)
public:
    static constexpr int thumbnailHeight = 60;
    static constexpr int spacing = 6;

    FilterBarItem(FilterOption option, StateManager& state, const AppServices& services,
                  QWidget* parent = nullptr);

    FilterOption option() const { return option_; }
    bool isSelected() const { return state_.filterOption() == option_; }
    QString caption() const;
    QImage thumbnail() const { return thumbnail_; }
    // How selected the tile is painted: 0 grey, 1 yellow, between while the highlight moves.
    qreal selection() const { return selection_; }
    void setSelection(qreal selection);
    QPropertyAnimation* selectionAnimation() { return &selectionAnimation_; }

    // Renders from StateManager::currentImage; keeps the present thumbnail when there is no image or the
    // filter yields nothing.
    void renderThumbnail();

    QSize sizeHint() const override;

signals:
    void tapped(FilterOption option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSize thumbnailSize() const;
    void followSelection();

    FilterOption option_;
    StateManager& state_;
    platform::Scheduler& scheduler_;
    QImage thumbnail_;
    qreal selection_;
    QPropertyAnimation selectionAnimation_;
};

}  // namespace lumaveil
