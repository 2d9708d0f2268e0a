/*
 * Builds a configured onboarding page: the host image taking the column's spare height up to a
 * 400-point width, then the title capitalised word by word, then the wrapped subtitle. The colours
 * are computed for the current scheme and reapplied on each appearance change, with the secondary
 * colour of the subtitle made legible on the grouped background.
 */
#include "OnboardPageView.h"

#include "HostImage.h"
#include "RoundedImageView.h"
#include "components/Color.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quaystone {
namespace {
constexpr int defaultPadding = 16;
constexpr int imageMaxWidth = 400;
}  // namespace

V0OnboardView::PageView::PageView(Config::Onboard::Page data, QWidget* parent)
    : QWidget(parent), data_(std::move(data)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2 * defaultPadding, 0, 2 * defaultPadding, 0);  // two paddings, nested

    // No size is passed, so drawings render at their own size. A missing image gives a null image,
    // and since no placeholder colour is set here, the view draws nothing for it.
    auto* image = new RoundedImageView(hostImage(data_.imageName), 10, this);
    image->setObjectName(QStringLiteral("pageImage"));
    image->setMaximumImageWidth(imageMaxWidth);
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stretch 1 gives the image whatever height the texts leave.
    column->addWidget(image, 1);
    column->addSpacing(30);

    auto* title = new QLabel(capitalized(data_.title), this);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = quaystone::font(TextStyle::title);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(defaultPadding);

    auto* subtitle = new QLabel(data_.subtitle, this);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    QFont regular = quaystone::font(TextStyle::headline);
    regular.setWeight(QFont::Normal);
    subtitle->setFont(regular);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(40 + 60);  // its own 40 below, clear of the button bar

    // On the onboarding's grouped background: the label colours of the same appearance, the subtitle
    // dimmed no further than reads there.
    const auto applyColors = [title, subtitle] {
        const ColorScheme scheme = Appearance::current();
        setTextColor(title, Color::label().toQColor(scheme));
        setTextColor(subtitle, Color::secondaryLabel().legibleOn(
                                   Color::systemGroupedBackground().toQColor(scheme), scheme));
    };
    applyColors();
    connect(&Appearance::shared(), &Appearance::changed, this, applyColors);
}

QString V0OnboardView::PageView::capitalized(const QString& text) {
    // Lowering first turns "hELLO wORLD" into "Hello World". A run of spaces only keeps the flag
    // set, so just the letter after the run is raised.
    QString result = text.toLower();
    bool atWordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].isSpace()) {
            atWordStart = true;
        } else if (atWordStart) {
            // Punctuation counts as the start of a word, so "o'neil" becomes "O'neil" and "(hi"
            // stays "(hi".
            result[i] = result[i].toUpper();
            atWordStart = false;
        }
    }
    return result;
}

}  // namespace quaystone
