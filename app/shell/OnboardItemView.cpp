/*
 * Lays out one onboarding page and draws its demo picture. OnboardItemView places a title label
 * above a DemoImageArea. The DemoImageArea draws the fitted, rounded picture and the badge, and
 * fades in each new picture over the old one. While the page is shown by the program, a numbered
 * timer on the scheduler flips showMarkup_ every demoInterval. Each flip picks a new resource name
 * and gives the area the matching image. demoImage keeps every name it has looked up in a static
 * hash, misses included, and registers the resource library on its first lookup.
 */
#include "OnboardItemView.h"

#include "components/Animation.h"
#include "components/Symbols.h"
#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QVariantAnimation>

// The resources live in a static library, so the linker needs a reference to keep them.
static void initOnboardingResources() {
    // This sits in a file-scope function outside lumaveil because Q_INIT_RESOURCE cannot be used
    // inside a namespace.
    Q_INIT_RESOURCE(onboarding);
}

namespace lumaveil {

// The picture, fitted and rounded, with the badge on its corner. A new picture fades in over the old one.
class DemoImageArea : public QWidget {
public:
    explicit DemoImageArea(OnboardItemView* page) : QWidget(page), page_(page) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The first picture is set directly, with no fade. It is the plain demo, because
        // showMarkup_ starts false.
        shown_ = OnboardItemView::demoImage(page_->demoImageName());
        fade_.setStartValue(0.0);
        fade_.setEndValue(1.0);
        fade_.setDuration(quaystone::Animation::durationMs);
        fade_.setEasingCurve(QEasingCurve::InOutQuad);
        // Each animation step repaints the area. paintEvent reads the step's value (0 to 1) as the
        // new picture's opacity.
        connect(&fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void showImage(const QImage& image) {
        // Stopping first means a flip during a running fade starts a new fade from 0, with the
        // newest old picture underneath.
        fade_.stop();
        previous_ = shown_;
        shown_ = image;
        // With animations off or the area hidden, the old picture is dropped so paintEvent draws
        // only the new one.
        if (quaystone::Animation::enabled() && isVisible())
            fade_.start();
        else
            previous_ = {};
        update();
    }

    // Example: in a 400×300 area the room is 368×268 at (16,16). A 1000×500 image scales to
    // 368×184 and is centred (268−184)/2 = 42 lower, giving (16,58,368,184). An empty room or a
    // null image returns the room itself.
    QRect pictureRect() const {
        const QRect room = rect().adjusted(OnboardItemView::padding, OnboardItemView::padding,
                                           -OnboardItemView::padding, -OnboardItemView::padding);
        if (room.isEmpty() || shown_.isNull()) return room;
        QSize fitted = shown_.size().scaled(room.size(), Qt::KeepAspectRatio);
        return QRect(QPoint(room.x() + (room.width() - fitted.width()) / 2,
                            room.y() + (room.height() - fitted.height()) / 2),
                     fitted);
    }

    QRect badgeRect() const {
        const QRect picture = pictureRect();
        const int side = OnboardItemView::badgeSide;
        // right()+1 is the exclusive edge. For the picture (16,58,368,184): 384−6−36 = 342 and
        // 242−6−36 = 200, so the badge is (342,200,36,36).
        return {picture.right() + 1 - OnboardItemView::badgeInset - side,
                picture.bottom() + 1 - OnboardItemView::badgeInset - side, side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRect picture = pictureRect();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(picture), OnboardItemView::cornerRadius, OnboardItemView::cornerRadius);
        painter.save();
        painter.setClipPath(clip);
        // The old picture is drawn only during a running fade, fully opaque underneath. The new
        // one goes over it at the fade's opacity.
        const bool fading = fade_.state() == QAbstractAnimation::Running && !previous_.isNull();
        if (fading) painter.drawImage(picture, previous_);
        painter.setOpacity(fading ? fade_.currentValue().toDouble() : 1.0);
        painter.drawImage(picture, shown_);
        // Restoring ends the rounded clip and the fade opacity, so the badge is drawn whole and
        // opaque over the corner.
        painter.restore();

        const QRect badge = badgeRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(AssetColors::secondary().brightened(0.05).toQColor());
        painter.drawEllipse(QRectF(badge));
        const double icon = OnboardItemView::badgeIconSide;
        // Centres the 16-point icon in the 36-point badge, 10 in from each side.
        const QRectF iconRect(badge.x() + (badge.width() - icon) / 2, badge.y() + (badge.height() - icon) / 2,
                              icon, icon);
        quaystone::Symbols::paint(painter, iconRect, OnboardItemView::badgeIconName(page_->option()),
                                  Qt::white);
    }

private:
    OnboardItemView* page_;
    QImage shown_;
    QImage previous_;
    QVariantAnimation fade_;
};

OnboardItemView::OnboardItemView(MarkupOption option, int index, platform::Scheduler& scheduler,
                                 QWidget* parent)
    : QWidget(parent),
      option_(option),
      index_(index),
      scheduler_(scheduler),
      title_(new QLabel(this)),
      imageArea_(nullptr) {
    // Plain text keeps option titles from being read as rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->setText(markupOptionTitle(option));
    title_->setAlignment(Qt::AlignCenter);
    QFont font = title_->font();
    font.setPixelSize(titlePixelSize);
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(palette);
    imageArea_ = new DemoImageArea(this);
    // The height leaves room for the title, the spacing and at least 90 for the picture's area.
    setMinimumSize(160, title_->sizeHint().height() + spacing + 90);
}

// The title sits right above the picture and the two are centred together, as one column would be;
// the picture keeps its aspect and takes what room is left.
void OnboardItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int titleHeight = title_->sizeHint().height();
    // Uses the picture currently shown to find the picture's height.
    const QImage picture = demoImage(demoImageName());
    const QSize room(width() - 2 * padding, height() - titleHeight - spacing - 2 * padding);
    const int pictureHeight = picture.isNull() || room.isEmpty()
                                  ? qMax(0, room.height())
                                  : picture.size().scaled(room, Qt::KeepAspectRatio).height();
    const int areaHeight = pictureHeight + 2 * padding;
    // Example: 400×600 with a 48-high title gives a room of 368×496. A 1000×500 picture scales to
    // 184 high, so the area is 216. top = (600−48−24−216)/2 = 156, and the area starts at 228.
    const int top = qMax(0, (height() - titleHeight - spacing - areaHeight) / 2);
    title_->setGeometry(0, top, width(), titleHeight);
    imageArea_->setGeometry(0, top + titleHeight + spacing, width(), areaHeight);
}

QWidget* OnboardItemView::imageArea() const {
    return imageArea_;
}

QRect OnboardItemView::pictureRect() const {
    return imageArea_->pictureRect();
}

QRect OnboardItemView::badgeRect() const {
    return imageArea_->badgeRect();
}

QString OnboardItemView::demoImageName() const {
    // Indices start at 1, so the marked demos are markup1 and up, and markup0 is the plain picture
    // for every page.
    return showMarkup_ ? QStringLiteral("markup%1").arg(index_) : QStringLiteral("markup0");
}

QString OnboardItemView::badgeIconName(MarkupOption option) { return markupOptionIconName(option); }

QImage OnboardItemView::demoImage(const QString& name) {
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    // Every name is read once. Later calls return the cached image, even when that image is null.
    if (found != cache.constEnd()) return *found;
    static const bool resources = [] {
        initOnboardingResources();
        return true;
    }();
    (void)resources;
    // Names are "markup" and a number only, so no caller text can reach another resource.
    QImage image;
    if (!name.contains(QLatin1Char('/'))) image = QImage(QStringLiteral(":/onboarding/%1.png").arg(name));
    // A miss is cached as a null image too, so an unknown name never reaches the resources again.
    cache.insert(name, image);
    return image;
}

// Appearing and disappearing are what the program does; a minimised window's hide and show are not.
void OnboardItemView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) startDemoTimer();
}

void OnboardItemView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) stopDemoTimer();
}

void OnboardItemView::startDemoTimer() {
    // A page shown twice without a hide between keeps one timer, not two flipping each other back.
    if (timer_ != 0) return;
    // lastTimer_ only grows, so a restart never reuses a number a pending callback still holds.
    // Example: start gives 1, stop gives 0, start gives 2. The callback holding 1 then finds 2 and
    // returns.
    timer_ = ++lastTimer_;
    armDemoTimer();
}

void OnboardItemView::stopDemoTimer() {
    // Nothing is cancelled here: the pending callback finds 0, no longer its number, and stops the
    // chain.
    timer_ = 0;
}

void OnboardItemView::armDemoTimer() {
    const quint64 timer = timer_;
    // Each firing arms the next one, so one callback per chain is pending at a time.
    scheduler_.mainAfter(demoInterval, this, [this, timer] {
        if (timer != timer_) return;
        flipDemo();
        armDemoTimer();
    });
}

void OnboardItemView::flipDemo() {
    // Toggling first makes demoImageName pick the other picture, which then fades in with a soft
    // haptic on each flip.
    showMarkup_ = !showMarkup_;
    imageArea_->showImage(demoImage(demoImageName()));
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

}  // namespace lumaveil
