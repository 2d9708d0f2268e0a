#pragma once

#include "ReviewManager.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace quaystone {

// The library's rating prompt: a hero with the plea and avatars, the host's testimonials, and
// "Give a Rating" and "Maybe later". Each showing (not a restore from a minimise) raises
// Flow::shared()->askRatingsShownCount on the next turn of the main loop. On the first showing
// "Give a Rating" asks the system for a review; on any other it opens the write-review page for the
// app's id (Config::writeReviewUrl), when that is a web page.
class V0AskRatingView : public QWidget {
    Q_OBJECT
public:
    class HeroSection;
    class TestimonialRow;

    explicit V0AskRatingView(QWidget* parent = nullptr);

    // The environment's actions: by default the window closes and addresses open on the desktop.
    void setDismiss(std::function<void()> dismiss);
    void setOpenUrl(std::function<void(const QUrl&)> openUrl);
    // Where the review request anchors; the foreground active window by default.
    void setSceneLookup(ReviewManager::SceneLookup lookup);

    QAbstractButton* giveRatingButton() const { return give_; }
    QAbstractButton* maybeLaterButton() const { return later_; }
    HeroSection* hero() const { return hero_; }
    QList<TestimonialRow*> testimonialRows() const;

    void giveRatingAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The regular material of the hero and the button bar, translucent as it is painted, and as it shows
    // over the prompt's grouped background: what their texts are read on.
    static QColor material();
    static QColor materialOnBackground();

    QWidget* buildTestimonials();
    QWidget* buildButtons();
    void dismiss();
    void applyColors();

    std::function<void()> dismiss_;
    std::function<void(const QUrl&)> openUrl_;
    ReviewManager::SceneLookup sceneLookup_;
    HeroSection* hero_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QAbstractButton* give_ = nullptr;
    QAbstractButton* later_ = nullptr;
};

}  // namespace quaystone
