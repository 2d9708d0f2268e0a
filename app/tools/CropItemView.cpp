/*
 * A crop preset's tile: a preview of the current image cut to the preset's ratio, with frame and
 * caption in a colour blended by a 0 to 1 selection value. The crop option signal animates that
 * value toward 1 or 0, while image and size signals run refreshSize, which refits the widget and
 * rebuilds the cached preview. A click stores the preset in the state, gives a soft haptic and
 * posts the crop notification.
 */
#include "CropItemView.h"

#include "components/FocusRing.h"

#include "CropRatios.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

#include "components/Animation.h"
#include "components/Color.h"
#include "components/TextStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumaveil {

// selection_ starts at 1 or 0 from the state, so a new tile shows its selection without animating;
// the animation drives the class's selection property.
CropItemView::CropItemView(CropOption option, StateManager& state, platform::NotificationCenter& center,
                           QWidget* parent)
    : QAbstractButton(parent),
      option_(option),
      state_(state),
      center_(center),
      selection_(isSelected() ? 1 : 0),
      selectionAnimation_(this, "selection") {
    selectionAnimation_.setDuration(quaystone::Animation::defaultDurationMs);
    setFont(quaystone::font(quaystone::TextStyle::caption));
    // The raw value capitalised; every caption already starts upper case or with a digit.
    const QString raw = rawValue(option);
    setText(raw.left(1).toUpper() + raw.mid(1));
    setToolTip(text());
    setCursor(Qt::PointingHandCursor);
    quaystone::FocusRing::attach(this);
    connect(&state_, &StateManager::cropOptionChanged, this, &CropItemView::followSelection);
    connect(&state_, &StateManager::currentImageChanged, this, &CropItemView::refreshSize);
    connect(&state_, &StateManager::imageSizeChanged, this, &CropItemView::refreshSize);
    connect(this, &QAbstractButton::clicked, this, &CropItemView::selectCropOption);
    refreshSize();
}

QSize CropItemView::previewSize() const {
    if (!hasPreview()) return {};
    const double ratio = cropPresetRatio(state_, option_);
    // The width follows the ratio at the fixed 60 px height and is at least 1: 16:9 gives
    // lround(60 × 1.777…) = 107, 9:16 gives lround(33.75) = 34.
    return {std::max(1, int(std::lround(previewHeight * ratio))), previewHeight};
}

QSize CropItemView::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize preview = previewSize();
    const int width = std::max(preview.width(), metrics.horizontalAdvance(text()));
    // Without a preview the tile is only the caption; otherwise preview, 6 px spacing and one text
    // line stack, and the wider of preview and caption sets the width.
    const int height = preview.isEmpty() ? metrics.height() : preview.height() + spacing + metrics.height();
    return {width, height};
}

QRect CropItemView::previewRect() const {
    const QSize preview = previewSize();
    if (preview.isEmpty()) return {};
    // Centred horizontally at the top; an odd leftover width puts the extra pixel on the right.
    return {(width() - preview.width()) / 2, 0, preview.width(), preview.height()};
}

QRect CropItemView::captionRect() const {
    const int top = hasPreview() ? previewHeight + spacing : 0;
    return {0, top, width(), fontMetrics().height()};
}

void CropItemView::setSelection(qreal selection) {
    selection_ = selection;
    update();
}

void CropItemView::followSelection() {
    const qreal target = isSelected() ? 1 : 0;
    // Nothing is started only when already at the target and not animating; otherwise the
    // animation is started from the present selection_, which also covers a reversal mid-way.
    if (target == selection_ && selectionAnimation_.state() != QAbstractAnimation::Running) return;
    quaystone::Animation::start(selectionAnimation_, selection_, target);
}

void CropItemView::refreshSize() {
    // The fixed size is reset first, since a new image changes the preview's width and so the
    // tile's.
    setFixedSize(sizeHint());
    preview_ = QImage();
    const QSize size = previewSize();
    if (!size.isEmpty()) {
        // Cut from a copy a little larger than the tile, so the preview costs the same for any picture.
        const qreal dpr = devicePixelRatioF();
        const QImage current = state_.currentImage();
        // The room is twice the tile's device-pixel size: a 107×60 tile at ratio 2 gives 428×240,
        // and a 4000×3000 photo scaled by expanding into it becomes 428×321.
        const QSize room = (QSizeF(size) * dpr * 2).toSize();
        const QSize target = current.size().scaled(room, Qt::KeepAspectRatioByExpanding);
        // Only ever shrinks: an image no wider than the target is used as it is.
        const QImage small = target.width() < current.width()
                                 ? current.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : current;
        const bool whole = option_ == CropOption::original || option_ == CropOption::custom;
        // Original and Custom show the whole image; their tile width already follows the image's
        // own ratio through cropPresetRatio.
        const QImage cut = whole ? small : centredCrop(small, cropRatio(option_));
        // The cut is scaled to exactly the tile's device-pixel size; cut and tile share about the
        // same ratio, so ignoring the aspect only absorbs rounding.
        preview_ = cut.scaled((QSizeF(size) * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        preview_.setDevicePixelRatio(dpr);
    }
    update();
}

void CropItemView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor highlight = quaystone::Animation::interpolate(
        AssetColors::barSecondaryForeground(), quaystone::Color::systemYellow().toQColor(), selection_);
    const QRect preview = previewRect();
    if (!preview.isEmpty()) {
        p.drawImage(preview, preview_);
        p.setPen(QPen(highlight, 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen centred on a rectangle inset by 1 px keeps the whole stroke inside the
        // preview.
        p.drawRect(QRectF(preview).adjusted(1, 1, -1, -1));
    }
    p.setPen(highlight);
    p.drawText(captionRect(), Qt::AlignHCenter | Qt::AlignTop, text());
}

void CropItemView::selectCropOption() {
    // Stored before the post, so the crop tool reads the new preset; the same preset crops again.
    state_.setCropOption(option_);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::crop);
}

}  // namespace lumaveil
