/*
 * Lays controls in a fixed-size horizontal row and paints a rounded backing behind them; dividers
 * are one-pixel rules placed in the same row.
 */
#include "BarGroup.h"

#include "editor/AssetColors.h"

#include "components/Color.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace lumaveil {

BarGroup::BarGroup(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(10, 4, 10, 4);
    row_->setSpacing(8);
    // The fixed policy keeps the group at its content's size, so a bar can adjustSize it when a
    // control hides.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarGroup::addWidget(QWidget* widget) { row_->addWidget(widget, 0, Qt::AlignVCenter); }

QFrame* BarGroup::addDivider() {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("divider"));
    line->setFixedSize(1, 24);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The rule takes the separator colour's dark-scheme value, whatever the system's scheme.
    palette.setColor(QPalette::Window, quaystone::Color::separator().toQColor(quaystone::ColorScheme::dark));
    line->setPalette(palette);
    row_->addWidget(line, 0, Qt::AlignVCenter);
    return line;
}

void BarGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, AssetColors::secondary().toQColor());
}

}  // namespace lumaveil
