/*
 * Builds and drives the rating prompt. The constructor stacks the hero, a scrollable list of the
 * configured testimonials and a translucent bar with the gradient "Give a Rating" button and the
 * flat "Maybe later" button. It also recolours "Maybe later" whenever the appearance changes. Both
 * buttons dismiss first. "Give a Rating" then either asks for a system review or opens the
 * write-review address, depending on the shown count that the show event raises. Host callbacks,
 * when set, replace the default window close and URL opening.
 */
#include "V0AskRatingView.h"

#include "AskRatingHeroSection.h"
#include "AskRatingTestimonialRow.h"
#include "Config.h"
#include "Flow.h"
#include "components/Color.h"
#include "components/TextStyle.h"
#include "platform/Scheduler.h"
#include "platform/UrlOpener.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quaystone {
namespace {

// Used in buildButtons, where min(320, 200) gives the rating button a minimum width of 200.
constexpr int maxButtonTextWidth = 320;

// "Give a Rating": headline text, white, on a teal-to-green diagonal gradient with rounded corners.
class GradientButton : public QPushButton {
public:
    GradientButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFont(quaystone::font(TextStyle::headline));
        setCursor(Qt::PointingHandCursor);
        // The headline's point size plus 16 above and below; a 17-point headline would give 49.
        setMinimumHeight(int(pointSize(TextStyle::headline)) + 2 * 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // The gradient runs along the diagonal, from the top-left corner to the bottom-right
        // corner.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        // Each end only as much darker as the white text on it needs to read.
        const ColorScheme scheme = Appearance::current();
        gradient.setColorAt(0, Color::systemTeal().readableOn(Qt::white, scheme));
        gradient.setColorAt(1, Color::systemGreen().readableOn(Qt::white, scheme));
        p.fillPath(shape, gradient);
        // While pressed, a translucent black layer (alpha 40 of 255) darkens the gradient.
        if (isDown()) p.fillPath(shape, QColor(0, 0, 0, 40));
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The bottom bar's material.
class MaterialBar : public QWidget {
public:
    // Holds a function rather than a colour, so every paint recomputes the material for the
    // current appearance.
    explicit MaterialBar(QColor (*material)(), QWidget* parent) : QWidget(parent), material_(material) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), material_()); }

private:
    QColor (*material_)();
};

}  // namespace

V0AskRatingView::V0AskRatingView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    hero_ = new HeroSection(this);
    column->addWidget(hero_);
    column->addWidget(buildTestimonials(), 1);
    column->addWidget(buildButtons());
    applyColors();
    // applyColors reads later_, so it must run after buildButtons; the connection repeats it on
    // every appearance change.
    connect(&Appearance::shared(), &Appearance::changed, this, &V0AskRatingView::applyColors);
}

QColor V0AskRatingView::material() {
    QColor material = Color::secondarySystemGroupedBackground().toQColor();
    // Slightly translucent: 92% opaque.
    material.setAlphaF(0.92f);
    return material;
}

QColor V0AskRatingView::materialOnBackground() {
    // The translucent material composited over the grouped background, giving the opaque colour
    // the bar's text actually sits on.
    return Color::systemGroupedBackground().blended(Color::fromQColor(material())).toQColor();
}

// "Maybe later" keeps its grey, as much darker as reading it on the bar needs.
void V0AskRatingView::applyColors() {
    QPalette gray = later_->palette();
    gray.setColor(QPalette::ButtonText,
                  Color::systemGray().readableOn(materialOnBackground(), Appearance::current()));
    later_->setPalette(gray);
}

QWidget* V0AskRatingView::buildTestimonials() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("testimonials"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(20, 12, 20, 12);
    rows_->setSpacing(12);
    // One row per configured testimonial; the stretch after them keeps a short list at the top.
    for (const Config::Testimonial& testimonial : Config::testimonials())
        rows_->addWidget(new TestimonialRow(testimonial, list));
    rows_->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

QWidget* V0AskRatingView::buildButtons() {
    auto* bar = new MaterialBar(&V0AskRatingView::material, this);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    give_ = new GradientButton(tr("Give a Rating"), bar);
    give_->setObjectName(QStringLiteral("giveRating"));
    give_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    give_->setMinimumWidth(std::min(maxButtonTextWidth, 200));
    column->addWidget(give_);
    auto* later = new QPushButton(tr("Maybe later"), bar);
    later->setObjectName(QStringLiteral("maybeLater"));
    later->setFlat(true);
    later->setFont(quaystone::font(TextStyle::subheadline));
    later->setCursor(Qt::PointingHandCursor);
    later_ = later;
    // Centred at its own width, unlike "Give a Rating", which expands across the bar.
    column->addWidget(later_, 0, Qt::AlignHCenter);
    connect(give_, &QAbstractButton::clicked, this, [this] { giveRatingAction(); });
    connect(later_, &QAbstractButton::clicked, this, [this] { dismiss(); });
    return bar;
}

QList<V0AskRatingView::TestimonialRow*> V0AskRatingView::testimonialRows() const {
    QList<TestimonialRow*> rows;
    // The trailing stretch item has no widget, so the cast gives null and it is skipped.
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* row = dynamic_cast<TestimonialRow*>(rows_->itemAt(i)->widget())) rows.append(row);
    return rows;
}

void V0AskRatingView::setDismiss(std::function<void()> dismiss) {
    dismiss_ = std::move(dismiss);
}
void V0AskRatingView::setOpenUrl(std::function<void(const QUrl&)> openUrl) {
    openUrl_ = std::move(openUrl);
}
void V0AskRatingView::setSceneLookup(ReviewManager::SceneLookup lookup) {
    sceneLookup_ = std::move(lookup);
}

void V0AskRatingView::dismiss() {
    if (dismiss_)
        dismiss_();
    else
        window()->close();
}

void V0AskRatingView::giveRatingAction() {
    // Dismisses first, so the prompt closes before the review request or the browser opens.
    dismiss();
    // Read after the show event's increment has run. On the first showing the count is 1, so this
    // asks for a system review; from the second showing on, the web address is used.
    if (Flow::shared()->askRatingsShownCount() == 1) {
        ReviewManager::requestReview(sceneLookup_);  // the first showing: nothing counted or stamped
        return;
    }
    // The write-review page for the app's id; an address the desktop's browser would not open is no way out.
    const std::optional<QUrl> address = Config::writeReviewUrl();
    // With no address, or a scheme other than http or https, the prompt only closes.
    if (!address || (address->scheme() != QLatin1String("https") && address->scheme() != QLatin1String("http")))
        return;
    if (openUrl_)
        openUrl_(*address);
    else
        platform::UrlOpener::open(*address);
}

void V0AskRatingView::paintEvent(QPaintEvent*) {
    // Fills the grouped background that the translucent bar and hero blend over.
    QPainter(this).fillRect(rect(), Color::systemGroupedBackground().toQColor());
}

void V0AskRatingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from a minimise shows spontaneously; it is not a new showing.
    if (event->spontaneous()) return;
    // The increment runs on a later turn of the main loop, not inside the show event.
    platform::Scheduler::shared().mainAsync(this, [] {
        const auto flow = Flow::shared();
        flow->setAskRatingsShownCount(flow->askRatingsShownCount() + 1);
    });
}

}  // namespace quaystone
