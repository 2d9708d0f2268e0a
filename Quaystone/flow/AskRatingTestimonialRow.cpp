/*
 * Lays out one testimonial as a column: its wrapped plain-text title and text, then an author row
 * with the avatar disc beside a left-aligned star row over the author's name. The testimonial is
 * kept by value, and the disc is remembered for the avatar accessor.
 */
#include "AskRatingTestimonialRow.h"

#include "AvatarDisc.h"
#include "components/Color.h"
#include "components/StarsView.h"
#include "components/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quaystone {
namespace {

// Plain text shows testimonial strings exactly as written, and word wrap lets long text run over
// several lines within the row's width.
QLabel* verbatim(const QString& content, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(content, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setWordWrap(true);
    return l;
}

}  // namespace

V0AskRatingView::TestimonialRow::TestimonialRow(Config::Testimonial testimonial, QWidget* parent)
    : QWidget(parent), testimonial_(std::move(testimonial)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto* title = verbatim(testimonial_.title, quaystone::font(TextStyle::headline), this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    auto* text = verbatim(testimonial_.text, quaystone::font(TextStyle::callout), this);
    text->setObjectName(QStringLiteral("text"));
    column->addWidget(text);

    auto* authorRow = new QHBoxLayout;
    // Twelve points set the author row apart from the text, on top of the column's six-point
    // spacing.
    authorRow->setContentsMargins(0, 12, 0, 0);
    // Unlike the hero row, this disc has the grouped background and no ring; icon names an image
    // under Memoji/ in the library's resources.
    avatar_ =
        new AvatarDisc(testimonial_.icon, Color::systemGroupedBackground().toQColor(), std::nullopt, this);
    authorRow->addWidget(avatar_);
    auto* byline = new QVBoxLayout;
    byline->setSpacing(4);
    auto* stars = new StarsView(5.0, 5, 4.0, this);
    stars->setStarSide(pointSize(TextStyle::footnote));
    QPalette orange = stars->palette();
    orange.setColor(QPalette::WindowText, Color::systemOrange().toQColor());
    stars->setPalette(orange);
    byline->addWidget(stars, 0, Qt::AlignLeft);
    // The author's name uses the footnote font at medium weight.
    QFont medium = quaystone::font(TextStyle::footnote);
    medium.setWeight(QFont::Medium);
    auto* author = verbatim(testimonial_.author, medium, this);
    author->setObjectName(QStringLiteral("author"));
    byline->addWidget(author);
    // Stretch factor 1 gives the byline all the width beside the fixed 48-point disc.
    authorRow->addLayout(byline, 1);
    column->addLayout(authorRow);
}

}  // namespace quaystone
