/*
 * Draws a circular avatar: the named image, loaded once at construction, is fitted within four
 * points of padding over a filled disc, with an optional ring. All painting is clipped to the
 * circle, so the corners of the background or the image never show.
 */
#include "AvatarDisc.h"

#include "services/ResourceBundle.h"

#include <QPainter>
#include <QPainterPath>

namespace quaystone {
namespace {
constexpr int padding = 4;
constexpr int ringWidth = 2;
}  // namespace

// The image is requested at the padded size, 48 − 2 × 4 = 40 on each side.
AvatarDisc::AvatarDisc(const QString& name, const QColor& background, std::optional<QColor> ring,
                       QWidget* parent)
    : QWidget(parent),
      image_(
          moduleBundle().image(QStringLiteral("Memoji/") + name, {side - 2 * padding, side - 2 * padding})),
      background_(background),
      ring_(ring) {
    setObjectName(QStringLiteral("Memoji/") + name);
    // The fixed size keeps the disc at 48 × 48 in any layout, and the hero's hand-placed row
    // relies on this for its offsets.
    setFixedSize(side, side);
}

void AvatarDisc::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    p.setClipPath(disc);
    p.fillRect(rect(), background_);
    // When the image is missing, only the background and the ring are drawn.
    if (!image_.isNull()) {
        const QRectF box = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
        // The image is scaled keeping its aspect ratio and then centred: a 40 × 30 image in the 40
        // × 40 box is drawn 5 points below the box's top.
        const QSizeF fitted = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image_);
    }
    if (ring_) {
        p.setPen(QPen(*ring_, ringWidth));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so insetting by half its width keeps the whole 2-point
        // stroke inside the disc and the clip.
        const double inset = ringWidth / 2.0;
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace quaystone
