/*
 * Builds the onboarding's first page from the configuration: the host icon rendered at 150 points,
 * the app name and the wrapped tagline, centred between two equal stretches. The colours are
 * computed for a given scheme rather than taken from the palette, so they are set once at
 * construction and again on every appearance change.
 */
#include "OnboardIntroPageView.h"

#include "HostImage.h"
#include "RoundedImageView.h"
#include "components/Color.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quaystone {
namespace {
constexpr int iconHeight = 150;
constexpr int defaultPadding = 16;
}  // namespace

V0OnboardView::IntroPageView::IntroPageView(QWidget* parent) : QWidget(parent) {
    const Config::App& app = Config::app();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 0, 30, 0);
    column->addStretch(1);

    // The 150 size only affects drawings; a bitmap icon keeps its pixels and is fitted by the
    // view.
    icon_ = new RoundedImageView(hostImage(app.appIcon, {iconHeight, iconHeight}), 10, this);
    icon_->setObjectName(QStringLiteral("appIcon"));
    icon_->setFixedHeight(iconHeight);
    column->addWidget(icon_);
    column->addSpacing(defaultPadding);

    auto* name = new QLabel(app.name, this);
    name->setObjectName(QStringLiteral("appName"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(quaystone::font(TextStyle::title));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    column->addSpacing(defaultPadding);

    auto* tagline = new QLabel(Config::onboard().intro.tagline, this);
    tagline->setObjectName(QStringLiteral("tagline"));
    tagline->setTextFormat(Qt::PlainText);
    QFont medium = quaystone::font(TextStyle::body);
    medium.setWeight(QFont::Medium);
    tagline->setFont(medium);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    column->addWidget(tagline);
    column->addStretch(1);

    // The page lies on the onboarding's grouped background: its texts take the label colour of the same
    // appearance, the name the accent colour only as much darker (or lighter) as reading it there needs.
    const auto applyColors = [this, name, tagline] {
        const ColorScheme scheme = Appearance::current();
        const QColor background = Color::systemGroupedBackground().toQColor(scheme);
        setTextColor(name,
                     Color::fromQColor(palette().color(QPalette::Highlight)).readableOn(background, scheme));
        setTextColor(tagline, Color::label().toQColor(scheme));
    };
    applyColors();
    // The connection uses this page as its context, so it ends when the page is destroyed.
    connect(&Appearance::shared(), &Appearance::changed, this, applyColors);
}

}  // namespace quaystone
