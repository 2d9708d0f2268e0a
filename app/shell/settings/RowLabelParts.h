#pragma once

#include "components/Color.h"
#include "components/IconTile.h"
#include "components/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>

// What the app's row labels share: a 30-point icon tile leading a title part.
namespace lumaveil::rowlabel {

inline constexpr double tileSide = 30;

inline QLabel* plainText(const QString& text, quaystone::TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(quaystone::font(style, label->font()));
    return label;
}

inline void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Lays out owner as the tile, then titlePart taking the rest of the width.
inline quaystone::IconTile* layOutBesideTile(QWidget* owner, const quaystone::Color& color,
                                             const quaystone::Image& icon, QLayout* titlePart) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tile = quaystone::iconTile(color, icon, tileSide, owner);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addLayout(titlePart, 1);
    owner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return tile;
}

}  // namespace lumaveil::rowlabel
