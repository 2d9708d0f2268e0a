#pragma once

#include "editor/Options.h"
#include "platform/Scheduler.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace lumaveil {

class DemoImageArea;

// One onboarding page: the markup's title over a demo picture that switches every 1.5 s between the
// plain picture and the same picture with this markup, while the page is on screen. The markup's icon
// sits as a badge in the picture's bottom-right corner.
class OnboardItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr double demoInterval = 1.5;
    static constexpr int titlePixelSize = 40;
    static constexpr int spacing = 24;       // between the title and the picture's area
    static constexpr int padding = 16;       // around the picture
    static constexpr int cornerRadius = 12;  // of the picture
    static constexpr int badgeSide = 36;
    static constexpr int badgeIconSide = 16;
    static constexpr int badgeInset = 6;  // from the picture's corner

    // index counts from 1: the option's position among the markups plus one.
    // The demo flips on `scheduler`.
    OnboardItemView(MarkupOption option, int index, platform::Scheduler& scheduler,
                    QWidget* parent = nullptr);

    MarkupOption option() const { return option_; }
    int index() const { return index_; }
    bool showMarkup() const { return showMarkup_; }
    bool isDemoTimerRunning() const { return timer_ != 0; }

    // "markup" + index while the markup shows, "markup0" otherwise.
    QString demoImageName() const;
    // The option's icon among the symbols, e.g. "ic-pixelated".
    static QString badgeIconName(MarkupOption option);
    // A demo picture of the app's resources; null for an unknown name.
    static QImage demoImage(const QString& name);

    QLabel* titleLabel() const { return title_; }
    QWidget* imageArea() const;
    // Where the picture and the badge are drawn, in the image area's coordinates.
    QRect pictureRect() const;
    QRect badgeRect() const;

    void startDemoTimer();
    void stopDemoTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void armDemoTimer();
    void flipDemo();

    MarkupOption option_;
    int index_;
    platform::Scheduler& scheduler_;
    bool showMarkup_ = false;
    // The running demo timer's number; 0 when none runs. A firing that finds another number is stale.
    quint64 timer_ = 0;
    quint64 lastTimer_ = 0;
    QLabel* title_;
    DemoImageArea* imageArea_;
};

}  // namespace lumaveil
