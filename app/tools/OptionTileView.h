#pragma once

#include <QAbstractButton>
#include <QPropertyAnimation>
#include <QString>

namespace lumaveil {

// An option tile of the markup and scan bars: a 68 x 40 pt rounded tile with a 16 pt icon above a
// caption, 6 pt apart. Selected: white icon, a yellow outline inset 2 pt, a yellow caption. A change of
// selection takes effect at once and is shown with the default animation.
class OptionTileView : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal selection READ selection WRITE setSelection)
public:
    static constexpr int tileWidth = 68;
    static constexpr int tileHeight = 40;
    static constexpr int iconSide = 16;
    static constexpr int spacing = 6;

    OptionTileView(const QString& symbol, const QString& caption, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QString caption() const { return caption_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // How selected the tile is painted: 0 not at all, 1 fully, between while the selection moves.
    qreal selection() const { return selection_; }
    void setSelection(qreal selection);
    QPropertyAnimation* selectionAnimation() { return &selectionAnimation_; }

    // The tile's rectangle and the caption's line, in widget coordinates.
    QRect tileRect() const;
    QRect captionRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QString caption_;
    bool selected_ = false;
    qreal selection_ = 0;
    QPropertyAnimation selectionAnimation_;
};

}  // namespace lumaveil
