/*
 * Shows onboarding as a stack of pages (an intro, then one per configured page) under an overlaid
 * bottom bar with back and next buttons and page dots. pageIndex_ is the one piece of state: every
 * way of changing it ends in setPageIndex, which clamps it and calls refresh to sync the stack,
 * the buttons and the dots. Only the buttons animate: turnPage sets the index first, then slides
 * the new page by animating the pageOffset property back to 0. Keys, drags and dots change the
 * page at once. A non-spontaneous hide sends onboardEnded, then runs onClose.
 */
#include "V0OnboardView.h"

#include "Config.h"
#include "Hub.h"
#include "OnboardIntroPageView.h"
#include "OnboardNextButtonStyle.h"
#include "OnboardPageControl.h"
#include "OnboardPageView.h"
#include "ZipPagesWithIndices.h"
#include "components/Animation.h"
#include "components/Color.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

namespace quaystone {
namespace {
constexpr int barHeight = 60;
constexpr double dragDistance = 40;  // a shorter drag is a click, not a turn
}  // namespace

V0OnboardView::V0OnboardView(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)), pageTurn_(this, "pageOffset") {
    pageTurn_.setDuration(Animation::defaultDurationMs);
    // Strong focus lets the widget receive the arrow keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    pager_ = new QStackedWidget(this);
    pager_->setObjectName(QStringLiteral("pager"));
    layers->addWidget(pager_, 0, 0);
    // The pager and the bar share grid cell 0,0, so the bar lies over the bottom of the pages
    // rather than below them.
    layers->addWidget(buildBar(), 0, 0, Qt::AlignBottom);
    // The bar is built first because refresh reads back_, next_ and dots_; refresh then shows
    // index 0, the intro page.
    buildPages();
    refresh();
}

void V0OnboardView::buildPages() {
    pager_->addWidget(new IntroPageView(pager_));
    for (const auto& [position, page] : zipPagesWithIndices(Config::onboard().pages)) {
        auto* view = new PageView(page, pager_);
        // Positions count from 0, so configured pages are named page1, page2 and so on; the intro
        // page gets no name.
        view->setObjectName(QStringLiteral("page%1").arg(position + 1));
        pager_->addWidget(view);
    }
}

QWidget* V0OnboardView::buildBar() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(barHeight);
    auto* layers = new QGridLayout(bar);
    layers->setContentsMargins(16, 0, 16, 0);
    auto* row = new QHBoxLayout;
    back_ = new PreviousButtonStyle(bar);
    back_->setObjectName(QStringLiteral("back"));
    next_ = new NextButtonStyle(bar);
    next_->setObjectName(QStringLiteral("next"));
    row->addWidget(back_);
    row->addStretch(1);
    row->addWidget(next_);
    layers->addLayout(row, 0, 0);
    // One dot more than the configured pages, for the intro; a tapped dot goes through
    // setPageIndex, so it is clamped and not animated.
    dots_ = new PageControl(
        int(Config::onboard().pages.size()) + 1, [this] { return pageIndex_; },
        [this](qint64 index) { setPageIndex(index); }, bar);
    layers->addWidget(dots_, 0, 0, Qt::AlignCenter);
    connect(back_, &QAbstractButton::clicked, this, [this] { back(); });
    connect(next_, &QAbstractButton::clicked, this, [this] { next(); });
    return bar;
}

qint64 V0OnboardView::pageCount() const {
    return pager_->count();
}

void V0OnboardView::setPageIndex(qint64 index) {
    // A turn on its way ends here: the page it moved goes back in place before another shows.
    pageTurn_.stop();
    setPageOffset(0);
    // The intro page is always added, so pageCount is at least 1 and the clamp range is never
    // empty; on two pages, index 5 becomes 1 and -1 becomes 0.
    pageIndex_ = std::clamp<qint64>(index, 0, pageCount() - 1);
    refresh();
}

void V0OnboardView::turnPage(qint64 index) {
    const qint64 from = pageIndex_;
    setPageIndex(index);
    // Nothing slides when the index was already at an end and stayed put, or while the view is
    // hidden.
    if (pageIndex_ == from || !isVisible()) return;
    // The new page comes in from the side it lies on.
    const qreal width = pager_->width();
    // Going from page 1 to 2 in a 400-pixel pager animates the offset from 400 to 0, so the page
    // enters from the right; going back uses -400.
    Animation::start(pageTurn_, pageIndex_ > from ? width : -width, 0.0);
}

void V0OnboardView::setPageOffset(qreal offset) {
    pageOffset_ = offset;
    // Only the current page moves, keeping its vertical position; with no current page only the
    // stored offset changes.
    if (QWidget* page = pager_->currentWidget()) page->move(qRound(offset), page->y());
}

void V0OnboardView::refresh() {
    pager_->setCurrentIndex(int(pageIndex_));
    // The back button is hidden on the intro page and shown on every later one.
    back_->setVisible(pageIndex_ >= 1);
    next_->setLast(isLastPage());
    dots_->update();
}

QColor V0OnboardView::accentColor() const {
    return palette().color(QPalette::Highlight);
}

void V0OnboardView::setDismiss(std::function<void()> dismiss) {
    dismiss_ = std::move(dismiss);
}

void V0OnboardView::dismiss() {
    if (dismiss_)
        dismiss_();
    else
        window()->close();
}

void V0OnboardView::back() {
    turnPage(pageIndex_ - 1);
}

void V0OnboardView::next() {
    // Next on the last page dismisses instead of turning, so the next button never runs past the
    // end.
    if (isLastPage())
        dismiss();
    else
        turnPage(pageIndex_ + 1);
}

void V0OnboardView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Color::systemGroupedBackground().toQColor());
}

void V0OnboardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window hides spontaneously; only a real disappearance ends the onboarding.
    if (!event->spontaneous()) finishOnboardAction();
}

void V0OnboardView::finishOnboardAction() {
    // The host's onboardEnded event goes out before onClose runs.
    Hub::send(Hub::Event::onboardEnded);
    if (onClose_) onClose_();
}

void V0OnboardView::keyPressEvent(QKeyEvent* event) {
    // The keys turn pages as a swipe does: never past either end, never closing the screen.
    if (event->key() == Qt::Key_Left)
        setPageIndex(pageIndex_ - 1);
    else if (event->key() == Qt::Key_Right)
        setPageIndex(pageIndex_ + 1);
    else
        QWidget::keyPressEvent(event);
}

void V0OnboardView::mousePressEvent(QMouseEvent* event) {
    dragStart_ = event->position();
    event->accept();
}

void V0OnboardView::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no recorded press in this widget (for example, the press landed on a child)
    // is ignored.
    if (!dragStart_) return;
    const double dx = event->position().x() - dragStart_->x();
    // Cleared at once so each press counts for at most one turn.
    dragStart_.reset();
    // A drag to the left shows the next page: dx of -50 moves forward, +50 moves back, and
    // anything between -40 and 40 does nothing.
    if (dx <= -dragDistance)
        setPageIndex(pageIndex_ + 1);
    else if (dx >= dragDistance)
        setPageIndex(pageIndex_ - 1);
}

}  // namespace quaystone
