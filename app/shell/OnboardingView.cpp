/*
 * Runs the onboarding screen: a QStackedWidget of pageCount OnboardItemViews, the PageControl dots
 * and the wide button. Every page change goes through goToStep. goToStep sets the step through
 * setCurrentStep, which clamps it, updates the button text and dots, and emits currentStepChanged.
 * It then slides the new page in by moving it from one pager width away to 0. Arrow keys, drags
 * and horizontal wheel turns all go through swipe, which ignores steps past either end. The
 * button's click goes through advanceOnboarding, which on the last step calls the finish callback
 * instead.
 */
#include "OnboardingView.h"

#include "FilledTextButton.h"
#include "OnboardItemView.h"
#include "PageControl.h"
#include "components/Animation.h"
#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "editor/Options.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace lumaveil {
namespace {

constexpr int defaultPadding = 16;
// One standard wheel notch, as Qt's angleDelta reports it in eighths of a degree.
constexpr int wheelNotch = 120;
// Wheel events further apart than this belong to separate gestures.
constexpr quint64 wheelGestureGapMs = 300;

}  // namespace

OnboardingView::OnboardingView(platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), pager_(new QStackedWidget(this)), slide_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Page order follows MarkupOption's values from 0. Indices run from 1 to pageCount, so the
    // marked demos are markup1 to markup8.
    for (int step = 0; step < pageCount; ++step)
        pager_->addWidget(new OnboardItemView(static_cast<MarkupOption>(step), step + 1, scheduler, pager_));

    // The dots read currentStep_ each time they paint. A dot click moves to its step with the
    // shorter dotAnimationMs slide.
    pageControl_ = new PageControl(
        pageCount, [this] { return currentStep_; },
        [this](int page) { goToStep(page, dotAnimationMs, QEasingCurve::InOutQuad); }, this);

    QFont font = this->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    button_ = new FilledTextButton(QString(), font, AssetColors::secondary().toQColor(), this);
    button_->setCornerRadius(12);
    button_->setFocusPolicy(Qt::TabFocus);
    // The filter lets the arrow keys turn pages while the button has the focus.
    button_->installEventFilter(this);
    connect(button_, &QAbstractButton::clicked, this, &OnboardingView::advanceOnboarding);
    updateButtonText();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2 * defaultPadding, 2 * defaultPadding, 2 * defaultPadding,
                               2 * defaultPadding);
    layout->addWidget(pager_, 1);
    layout->addWidget(pageControl_, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(button_);

    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& x) {
        // The slide moves only the current page's x and keeps y at 0.
        if (QWidget* page = pager_->currentWidget()) page->move(x.toInt(), 0);
    });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        // After the slide, the page is fitted back to the pager's contents.
        if (QWidget* page = pager_->currentWidget()) page->setGeometry(pager_->contentsRect());
    });
}

void OnboardingView::setOnFinishOnboard(std::function<void()> onFinish) {
    onFinishOnboard_ = std::move(onFinish);
}

OnboardItemView* OnboardingView::page(int step) const {
    return qobject_cast<OnboardItemView*>(pager_->widget(step));
}

void OnboardingView::setCurrentStep(int step) {
    // Example: −3 becomes 0 and 12 becomes 7.
    step = std::clamp(step, 0, lastStep);
    // Returns only when both the step and the pager already agree, so no duplicate signal goes out
    // and a pager out of step is still brought in line.
    if (step == currentStep_ && pager_->currentIndex() == step) return;
    currentStep_ = step;
    pager_->setCurrentIndex(step);
    updateButtonText();
    pageControl_->update();
    emit currentStepChanged(step);
}

void OnboardingView::updateButtonText() {
    button_->setText(currentStep_ == lastStep ? tr("Start Markup") : tr("Continue"));
}

void OnboardingView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) updateButtonText();
    QWidget::changeEvent(event);
}

void OnboardingView::goToStep(int step, int durationMs, const QEasingCurve& curve) {
    const int from = currentStep_;
    setCurrentStep(step);
    // Without a real change (the same or a clamped step), with animations off or while hidden, the
    // page just appears.
    if (currentStep_ == from || !quaystone::Animation::enabled() || !isVisible()) return;
    // The new page slides in from the side it lies on.
    slide_->stop();
    // Going forward starts the page one pager width to the right; going back starts it one width
    // to the left.
    slide_->setStartValue(currentStep_ > from ? pager_->width() : -pager_->width());
    slide_->setEndValue(0);
    slide_->setDuration(durationMs);
    slide_->setEasingCurve(curve);
    slide_->start();
}

void OnboardingView::advanceOnboarding() {
    // Every press gives a medium haptic. Only the last step adds the success notification.
    Haptics::shared().impact(platform::ImpactStyle::Medium);
    if (currentStep_ == lastStep) {
        Haptics::shared().notification(platform::NotificationFeedback::Success);
        // A copy: the callback may replace this view and destroy it while running.
        if (const auto finish = onFinishOnboard_) finish();
        return;
    }
    goToStep(currentStep_ + 1, quaystone::Animation::durationMs, QEasingCurve::InOutQuad);
}

void OnboardingView::swipe(int direction) {
    const int step = currentStep_ + direction;
    // Out-of-range steps are dropped, not clamped, so a swipe past either end does nothing.
    if (step < 0 || step > lastStep) return;
    goToStep(step, quaystone::Animation::durationMs, QEasingCurve::OutCubic);
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AssetColors::secondary().toQColor());
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The arrow keys work at once, without a click into the window first.
    QWidget* focused = focusWidget();
    // Takes the focus only when it is outside this view, so a child such as the button keeps it.
    if (!focused || (focused != this && !isAncestorOf(focused))) setFocus(Qt::OtherFocusReason);
}

bool OnboardingView::handleArrowKey(QKeyEvent* event) {
    // Any modifier other than the keypad one passes the key on, e.g. Alt+Left. Arrows on the
    // keypad still turn pages.
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    if (event->key() == Qt::Key_Left)
        swipe(-1);
    else if (event->key() == Qt::Key_Right)
        swipe(+1);
    else
        return false;
    return true;
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    if (!handleArrowKey(event)) QWidget::keyPressEvent(event);
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event) {
    // The button keeps Space and Return; the arrows still turn pages while it has the focus.
    if (watched == button_ && event->type() == QEvent::KeyPress &&
        handleArrowKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void OnboardingView::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts tracking a drag.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    pressAt_ = event->position().toPoint();
}

void OnboardingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    const QPoint travel = event->position().toPoint() - pressAt_;
    // Needs at least 50 sideways and more sideways than vertical travel. Example: (−60,20) goes to
    // the next page, while (−60,70) and (40,0) do nothing.
    if (std::abs(travel.x()) < swipeDistance || std::abs(travel.x()) <= std::abs(travel.y())) return;
    // Dragging the page to the left brings the next one in.
    swipe(travel.x() < 0 ? +1 : -1);
}

void OnboardingView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A gesture starts at ScrollBegin or, for wheels without phases, after a gap of more than 300
    // ms.
    const bool newGesture =
        event->phase() == Qt::ScrollBegin ||
        (event->phase() == Qt::NoScrollPhase && event->timestamp() - lastWheelEvent_ > wheelGestureGapMs);
    // The time is recorded before the checks below, so mostly vertical events also keep a gesture
    // alive.
    lastWheelEvent_ = event->timestamp();
    if (newGesture) {
        wheelTravel_ = 0;
        wheelTurned_ = false;
    }
    // Mostly vertical turns are passed on untouched.
    if (std::abs(delta.x()) <= std::abs(delta.y())) return QWidget::wheelEvent(event);
    event->accept();
    // One swipe of a touchpad sends many small steps: it turns one page, not several.
    if (wheelTurned_) return;
    wheelTravel_ += delta.x();
    // Example: a touchpad sending −30 steps reaches −120 on its fourth step and goes to the next
    // page. A mouse notch of −120 turns at once.
    if (std::abs(wheelTravel_) < wheelNotch) return;
    // A positive horizontal delta scrolls towards the start.
    swipe(wheelTravel_ > 0 ? -1 : +1);
    wheelTravel_ = 0;
    wheelTurned_ = true;
}

}  // namespace lumaveil
