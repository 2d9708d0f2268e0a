/*
 * A filter tile keeps a rendered thumbnail and a 0–1 selection value. Selection changes in the
 * state start an animation of that value toward 0 or 1. A change of the original size relayouts
 * the tile, and the "load filter item views" notification re-renders the thumbnail. Showing the
 * tile schedules a render on a later main-loop turn, and hiding it drops the thumbnail. Painting
 * draws the clipped thumbnail with a frame, then the caption, both in a colour mixed by the
 * selection value.
 */
#include "FilterBarItem.h"

#include "FilterService.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/FocusRing.h"
#include "components/TextStyle.h"
#include "editor/AssetColors.h"
#include "tools/ToolCommands.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <cmath>

namespace lumaveil {

FilterBarItem::FilterBarItem(FilterOption option, StateManager& state, const AppServices& services,
                             QWidget* parent)
    : QWidget(parent),
      option_(option),
      state_(state),
      scheduler_(services.scheduler),
      selection_(isSelected() ? 1 : 0),
      selectionAnimation_(this, "selection") {
    setFont(quaystone::font(quaystone::TextStyle::caption));
    setToolTip(caption());
    // Keyboard activation through the focus ring emits the same tapped signal as a click.
    quaystone::FocusRing::attach(this, [this] { emit tapped(option_); });
    selectionAnimation_.setDuration(quaystone::Animation::defaultDurationMs);
    connect(&state_, &StateManager::filterOptionChanged, this, &FilterBarItem::followSelection);
    // The tile's width follows the original photo's aspect, so a new original size needs a new
    // size hint.
    connect(&state_, &StateManager::originalSizeChanged, this, [this] {
        updateGeometry();
        update();
    });
    services.notifications.addObserver(this, ToolNotification::loadFilterItemViews,
                                       [this](const platform::Notification&) { renderThumbnail(); });
}

QString FilterBarItem::caption() const { return rawValue(option_); }

void FilterBarItem::setSelection(qreal selection) {
    selection_ = selection;
    update();
}

void FilterBarItem::followSelection() {
    const qreal target = isSelected() ? 1 : 0;
    // The early return happens only when the value is already at its target and no fade is
    // running. A reversal in the middle of a fade restarts from the current value, not from 0 or
    // 1.
    if (target == selection_ && selectionAnimation_.state() != QAbstractAnimation::Running) return;
    quaystone::Animation::start(selectionAnimation_, selection_, target);
}

void FilterBarItem::renderThumbnail() {
    const std::optional<QImage> rendered = FilterService::tileThumbnail(state_.currentImage(), option_);
    // No image, or a filter that yields nothing, keeps the old thumbnail.
    if (!rendered) return;
    thumbnail_ = *rendered;
    // Whether a thumbnail exists changes the size hint, so the layout must be told.
    updateGeometry();
    update();
}

// The shape comes from the original size, or from the thumbnail itself when the original size has
// no area. An original of 4032 × 3024 has an aspect of 1.333, so the tile is 80 × 60; the width
// never drops below 1.
QSize FilterBarItem::thumbnailSize() const {
    if (thumbnail_.isNull()) return {};
    const QSizeF original = state_.originalSize();
    const QSizeF shape = original.width() > 0 && original.height() > 0 ? original : thumbnail_.deviceIndependentSize();
    const double aspect = shape.height() > 0 ? shape.width() / shape.height() : 1.0;
    return QSize(std::max(1, int(std::lround(thumbnailHeight * aspect))), thumbnailHeight);
}

QSize FilterBarItem::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize thumb = thumbnailSize();
    const int width = std::max(thumb.width(), metrics.horizontalAdvance(caption()));
    // With a thumbnail the height is 60 + 6 + the font's height; without one it is only the
    // caption line.
    const int height = (thumb.isEmpty() ? 0 : thumb.height() + spacing) + metrics.height();
    return QSize(width, height);
}

void FilterBarItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bar is dark in either appearance: its light secondary colour reads on it.
    const QColor highlight = quaystone::Animation::interpolate(AssetColors::barSecondaryForeground(),
                                                               quaystone::Color::systemYellow().toQColor(), selection_);
    int top = 0;
    const QSize thumb = thumbnailSize();
    if (!thumb.isEmpty()) {
        const QRect frame((width() - thumb.width()) / 2, 0, thumb.width(), thumb.height());
        // Fitted to the photo's proportions and clipped: a Gaussian thumbnail, larger than its source, is cut.
        QSizeF drawn = thumbnail_.deviceIndependentSize().scaled(QSizeF(frame.size()), Qt::KeepAspectRatio);
        p.save();
        p.setClipRect(frame);
        p.drawImage(QRectF(QPointF(frame.center()) - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), thumbnail_);
        p.restore();
        p.setPen(QPen(highlight, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(frame).adjusted(1, 1, -1, -1));  // 2 pt inside the edge, square corners
        top = thumb.height() + spacing;
    }
    p.setPen(highlight);
    // The caption goes below the thumbnail and spacing, or at the top when there is no thumbnail.
    p.drawText(QRect(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop, caption());
}

void FilterBarItem::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the tile counts, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped(option_);
}

void FilterBarItem::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events from the window system, such as restoring a minimised window, keep the present
    // thumbnail.
    if (event->spontaneous()) return;
    // On a later turn, so the tool's own first publish of the current image has landed.
    scheduler_.mainAsync(this, [this] { renderThumbnail(); });
}

void FilterBarItem::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A tile coming on screen anew starts empty.
    if (!event->spontaneous()) {
        // Until the next render the size hint falls back to the caption alone.
        thumbnail_ = QImage();
        updateGeometry();
    }
}

}  // namespace lumaveil
