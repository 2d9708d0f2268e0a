#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace quaystone {

// The library's onboarding: an intro page, then one page per Config::onboard().pages entry, turned
// by a drag, the arrow keys, the back and next buttons or a page dot. Next on the last page
// dismisses the screen. Every disappearance (not a minimise) sends onboardEnded to the host and then
// calls onClose, so a host learns of the end whatever closed the screen. The back and next buttons turn
// the page with the default animation: the index changes at once and the new page slides in from its side.
class V0OnboardView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal pageOffset READ pageOffset WRITE setPageOffset)
public:
    class IntroPageView;
    class PageView;
    class PageControl;
    class PreviousButtonStyle;
    class NextButtonStyle;

    explicit V0OnboardView(std::function<void()> onClose = {}, QWidget* parent = nullptr);

    // 0 is the intro page, k + 1 the configured page at position k.
    qint64 pageIndex() const { return pageIndex_; }
    // Clamped to the pages; shown at once.
    void setPageIndex(qint64 index);
    qint64 pageCount() const;
    bool isLastPage() const { return pageIndex_ == pageCount() - 1; }

    // The environment's dismiss: by default the window holding the screen closes.
    void setDismiss(std::function<void()> dismiss);

    PreviousButtonStyle* backButton() const { return back_; }
    NextButtonStyle* nextButton() const { return next_; }
    PageControl* pageControl() const { return dots_; }
    QStackedWidget* pager() const { return pager_; }
    QColor accentColor() const;

    // The button actions.
    void back();
    void next();

    // How far the shown page sits beside its place while it turns in, in pixels.
    qreal pageOffset() const { return pageOffset_; }
    void setPageOffset(qreal offset);
    QPropertyAnimation* pageTurn() { return &pageTurn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildPages();
    QWidget* buildBar();
    void refresh();
    void turnPage(qint64 index);
    void finishOnboardAction();
    void dismiss();

    std::function<void()> onClose_;
    std::function<void()> dismiss_;
    qint64 pageIndex_ = 0;
    QStackedWidget* pager_ = nullptr;
    PreviousButtonStyle* back_ = nullptr;
    NextButtonStyle* next_ = nullptr;
    PageControl* dots_ = nullptr;
    std::optional<QPointF> dragStart_;
    qreal pageOffset_ = 0;
    QPropertyAnimation pageTurn_;
};

}  // namespace quaystone
