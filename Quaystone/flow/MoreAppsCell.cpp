/*
 * Builds one row of the more-apps list: an asynchronously loaded icon, the title over the dimmed
 * subtitle, and a stretch. The row itself turns a left-button release inside its bounds into the
 * click closure.
 */
#include "MoreAppsCell.h"

#include "RoundedImageView.h"
#include "components/Color.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quaystone {
namespace {

constexpr double iconRadius = 12;

// Both the loaded image and the placeholder go through this, so the loading state and the loaded
// one share the same size and corners. An empty image shows only the gray placeholder fill.
QWidget* iconSquare(const QImage& image) {
    auto* view = new RoundedImageView(image, iconRadius);
    view->setClipsFrame(true);
    view->setPlaceholderColor(Color::systemGray().toQColor());
    view->setFixedSize(MoreAppsView::AppCell::iconSide, MoreAppsView::AppCell::iconSide);
    return view;
}

}  // namespace

MoreAppsView::AppCell::AppCell(FernhollowApp app, CachedAsyncImage::Loader iconLoader,
                               std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    // The icon address is https only, so any other icon gets no address. The second closure draws
    // the gray square while the icon loads, or for good when none loads.
    icon_ = new CachedAsyncImage(
        app_.iconAddress(), [](const QImage& image) { return iconSquare(image); },
        [] { return iconSquare({}); }, this);
    if (iconLoader) icon_->setLoader(std::move(iconLoader));
    icon_->setFixedSize(iconSide, iconSide);
    // Clicks on the icon and the texts are the row's clicks.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon_);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = new QLabel(app_.title, this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(quaystone::font(TextStyle::body));
    subtitle_ = new QLabel(app_.subtitle, this);
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setFont(quaystone::font(TextStyle::footnote));
    dimTextLegibly(subtitle_);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts);
    row->addStretch(1);
}

void MoreAppsView::AppCell::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes the matching release come to this row.
    event->accept();
}

void MoreAppsView::AppCell::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the row after pressing inside it cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_)
        onClick_();
}

}  // namespace quaystone
