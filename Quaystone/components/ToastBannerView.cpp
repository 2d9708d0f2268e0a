/*
 * Builds a banner toast's row from a Toaster::Banner. An icon is added only when the banner has an
 * image, then a column with the title and, when present, the subtitle. The row is painted on the
 * ToastModifier panel, and the widget carries the shadow and fade effect.
 */
#include "ToastBannerView.h"

#include "LimitedTextLabel.h"
#include "TextStyle.h"
#include "ToastModifier.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quaystone {

namespace {

// Paints the banner's image, tinted with the banner colour, in the fixed icon square, smoothing
// any scaling.
class BannerIcon : public QWidget {
public:
    BannerIcon(Image image, Color tint, QWidget* parent)
        : QWidget(parent), image_(std::move(image)), tint_(tint) {
        setFixedSize(ToastBannerView::iconSide, ToastBannerView::iconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        image_.paint(painter, rect(), tint_.toQColor());
    }

private:
    Image image_;
    Color tint_;
};

}  // namespace

ToastBannerView::ToastBannerView(Toaster::Banner banner, QWidget* parent)
    : QWidget(parent), banner_(std::move(banner)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    if (banner_.image) {
        icon_ = new BannerIcon(*banner_.image, banner_.color, this);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    title_ = new LimitedTextLabel(banner_.title, titleLineLimit, this);
    title_->setFont(quaystone::font(TextStyle::callout));
    title_->setColor(Color::label().toQColor());
    column->addWidget(title_);
    if (banner_.subtitle) {
        subtitle_ = new LimitedTextLabel(*banner_.subtitle, 0, this);
        subtitle_->setFont(quaystone::font(TextStyle::footnote));
        subtitle_->setColor(ToastModifier::secondaryText());
        column->addWidget(subtitle_);
    }
    // Stretch 1 gives the text column all spare width, so the icon keeps its fixed side.
    row->addLayout(column, 1);
    // Installs a ToastEffect, whose opacity property later fades this whole banner, shadow
    // included.
    ToastModifier::applyShadow(this);
}

void ToastBannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ToastModifier::paintBackground(painter, rect());
}

}  // namespace quaystone
