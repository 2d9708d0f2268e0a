#include "OptionTileView.h"

#include "editor/AssetColors.h"

#include "components/Color.h"
#include "components/Symbols.h"
#include "components/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumaveil {

OptionTileView::OptionTileView(const QString& symbol, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), caption_(caption) {
    setFont(quaystone::font(quaystone::TextStyle::caption));
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

void OptionTileView::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

QSize OptionTileView::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = std::max(tileWidth, metrics.horizontalAdvance(caption_));
    return {width, tileHeight + spacing + metrics.height()};
}

QRect OptionTileView::tileRect() const { return {(width() - tileWidth) / 2, 0, tileWidth, tileHeight}; }

QRect OptionTileView::captionRect() const {
    return {0, tileHeight + spacing, width(), QFontMetrics(font()).height()};
}

void OptionTileView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    QPainterPath shape;
    shape.addRoundedRect(tile, 8, 8);
    p.fillPath(shape, AssetColors::secondary().brightened(0.05).toQColor());

    const QColor yellow = quaystone::Color::systemYellow().toQColor();
    const QColor secondary = AssetColors::barSecondaryForeground();
    const QRectF icon(tile.center().x() - iconSide / 2.0, tile.center().y() - iconSide / 2.0, iconSide, iconSide);
    quaystone::Symbols::paint(p, icon, symbol_, selected_ ? QColor(Qt::white) : secondary);

    if (selected_) {
        // A 2 pt line whose outer edge lies 2 pt inside the tile.
        QPen pen(yellow, 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(3, 3, -3, -3), 8, 8);
    }

    p.setPen(selected_ ? yellow : secondary);
    p.drawText(captionRect(), Qt::AlignHCenter | Qt::AlignTop, caption_);
}

}  // namespace lumaveil
