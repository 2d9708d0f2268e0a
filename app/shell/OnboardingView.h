#pragma once

#include "platform/Scheduler.h"

#include <QEasingCurve>
#include <QPoint>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVariantAnimation;

namespace lumaveil {

class FilledTextButton;
class OnboardItemView;
class PageControl;

// The first-run onboarding: one page per markup, the page dots and one wide button, "Continue", which
// reads "Start Markup" on the last page and there ends the onboarding. Pages also change with the arrow
// keys and a horizontal drag or wheel, as a swipe would.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageCount = 8;
    static constexpr int lastStep = pageCount - 1;
    static constexpr int dotAnimationMs = 300;
    // How far a drag must go sideways to turn the page.
    static constexpr int swipeDistance = 50;

    explicit OnboardingView(platform::Scheduler& scheduler, QWidget* parent = nullptr);

    void setOnFinishOnboard(std::function<void()> onFinish);

    int currentStep() const { return currentStep_; }
    // Shows the page at once; steps out of range are clamped.
    void setCurrentStep(int step);
    // The button's action.
    void advanceOnboarding();

    OnboardItemView* page(int step) const;
    PageControl* pageControl() const { return pageControl_; }
    FilledTextButton* button() const { return button_; }

signals:
    void currentStepChanged(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves to the step, sliding the new page in over durationMs when animations are on.
    void goToStep(int step, int durationMs, const QEasingCurve& curve);
    // One page back (-1) or forward (+1), as a swipe does; nothing past either end.
    void swipe(int direction);
    bool handleArrowKey(QKeyEvent* event);
    void updateButtonText();

    std::function<void()> onFinishOnboard_;
    int currentStep_ = 0;
    QStackedWidget* pager_;
    PageControl* pageControl_;
    FilledTextButton* button_;
    QVariantAnimation* slide_;
    QPoint pressAt_;
    bool pressed_ = false;
    int wheelTravel_ = 0;
    bool wheelTurned_ = false;    // this wheel gesture has turned its page
    quint64 lastWheelEvent_ = 0;  // event time, to tell gestures apart
};

}  // namespace lumaveil
