/*
 * Builds the fixed top of the ask-rating screen as one vertical column. In order it holds a bold
 * title, a score centred between two green laurel symbols, an orange star row, a wrapped plea and
 * a hand-placed row of overlapping avatars. Label colours are set at construction and again on
 * each Appearance change, while paintEvent fills the background with the material. buildAvatarRow
 * keeps every disc it makes in avatars_, in the order avatarNames gives.
 */
#include "AskRatingHeroSection.h"

#include "AvatarDisc.h"
#include "components/Color.h"
#include "components/StarsView.h"
#include "components/SymbolView.h"
#include "components/TextColors.h"
#include "components/TextStyle.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quaystone {
namespace {

// Strings are looked up in the V0AskRatingView translation context, and the key doubles as the
// untranslated text shown when no translation exists.
QString text(const char* key) {
    return QCoreApplication::translate("V0AskRatingView", key);
}

// Plain-text format keeps markup-like characters in a translated string from being rendered as
// rich text.
QLabel* label(const QString& content, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(content, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Copies the style's font and overrides only its weight.
QFont weighted(TextStyle style, QFont::Weight weight) {
    QFont f = font(style);
    f.setWeight(weight);
    return f;
}

}  // namespace

V0AskRatingView::HeroSection::HeroSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hero"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16 + 16, 16, 16);  // the default padding, plus 16 above
    column->setSpacing(16);

    auto* title = label(text("Help Us Grow!"), weighted(TextStyle::title, QFont::Bold), this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);

    auto* laurels = new QHBoxLayout;
    laurels->setSpacing(8);
    // The title's point size sets both the laurel side and the score's pixel size, so the laurels
    // and the digits match the title.
    const double titleSide = pointSize(TextStyle::title);
    laurels->addStretch(1);
    laurels->addWidget(
        new SymbolView(QStringLiteral("laurel.leading"), titleSide, Color::systemGreen(), this));
    // The score uses a fixed-pitch system font, and its pixel size comes from that same number.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(int(titleSide));
    mono.setWeight(QFont::DemiBold);
    auto* score = label(text("5.0"), mono, this);
    score->setObjectName(QStringLiteral("score"));
    laurels->addWidget(score);
    laurels->addWidget(
        new SymbolView(QStringLiteral("laurel.trailing"), titleSide, Color::systemGreen(), this));
    laurels->addStretch(1);
    column->addLayout(laurels);

    auto* stars = new StarsView(5.0, 5, std::nullopt, this);
    stars->setStarSide(pointSize(TextStyle::title3));
    // Only the WindowText role of a copy of the stars' palette is changed; its other roles stay as
    // they were.
    QPalette orange = stars->palette();
    orange.setColor(QPalette::WindowText, Color::systemOrange().toQColor());
    stars->setPalette(orange);
    column->addWidget(stars, 0, Qt::AlignHCenter);

    auto* plea =
        label(text("Your feedback helps us grow and improve. Share your thoughts with a quick rating!"),
              quaystone::font(TextStyle::callout), this);
    plea->setObjectName(QStringLiteral("plea"));
    plea->setWordWrap(true);
    column->addWidget(plea);

    // The row has a fixed size, so it is centred rather than stretched to the column's width.
    column->addWidget(buildAvatarRow(), 0, Qt::AlignHCenter);

    // On the material of the appearance: its label colours, the plea dimmed no further than reads there.
    const auto applyColors = [title, score, plea] {
        // The scheme is read afresh on each call, so the same lambda gives the right colours at
        // construction and after every change.
        const ColorScheme scheme = Appearance::current();
        for (QLabel* label : {title, score}) setTextColor(label, Color::label().toQColor(scheme));
        setTextColor(plea, Color::secondaryLabel().legibleOn(materialOnBackground(), scheme));
    };
    applyColors();
    // With this widget as context, the connection ends when the section is destroyed, so the
    // captured label pointers are never used after the labels go.
    connect(&Appearance::shared(), &Appearance::changed, this, applyColors);
}

// This order is the left-to-right order of the discs, and AvatarDisc looks each name up under
// Memoji/.
QStringList V0AskRatingView::HeroSection::avatarNames() {
    return {QStringLiteral("male6"), QStringLiteral("female3"), QStringLiteral("male7"),
            QStringLiteral("female5"), QStringLiteral("female1")};
}

QWidget* V0AskRatingView::HeroSection::buildAvatarRow() {
    // Placed by hand: a layout has no negative spacing. Later avatars lie over earlier ones.
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("avatarRow"));
    const QStringList names = avatarNames();
    // Each disc starts one side minus the overlap to the right of the previous one: 48 − 12 = 36
    // points.
    const int step = AvatarDisc::side - avatarOverlap;
    for (int i = 0; i < names.size(); ++i) {
        auto* avatar = new AvatarDisc(names[i], Color::secondarySystemGroupedBackground().toQColor(),
                                      Color::systemGroupedBackground().toQColor(), row);
        // With no layout involved, later siblings paint above earlier ones, so each disc covers
        // the rightmost 12 points of the one before it.
        avatar->move(i * step, 0);
        avatars_.append(avatar);
    }
    // The width is the last disc's offset plus one full side: with five names, 4 × 36 + 48 = 192
    // points wide and 48 high.
    row->setFixedSize(int(names.size() - 1) * step + AvatarDisc::side, AvatarDisc::side);
    return row;
}

void V0AskRatingView::HeroSection::paintEvent(QPaintEvent*) {
    // The regular material: the grouped background, slightly translucent over what scrolls beneath.
    QPainter(this).fillRect(rect(), material());
}

}  // namespace quaystone
