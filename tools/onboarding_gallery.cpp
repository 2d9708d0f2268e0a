// The onboarding's demo pictures and a look at the onboarding screens:
//   onboarding_gallery demo FOLDER      writes markup0.png (a plain screen with known words) and
//                                       markup1.png ... markup8.png (each markup on a few of its words),
//                                       drawn by the app's own renderers; resources/onboarding holds them.
//   onboarding_gallery screens [FOLDER] renders an onboarding page and the recognition notice to PNGs.
#include "components/Animation.h"
#include "editor/FilterMarkups.h"
#include "editor/FocusMarkup.h"
#include "editor/MarkupPreferences.h"
#include "editor/Options.h"
#include "editor/ShapeMarkups.h"
#include "gallery/OnboardingScreens.h"
#include "platform/SystemColors.h"
#include "shell/OnboardingView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

using namespace lumaveil;

// plainPicture lays out its bar and card within this 600 x 400 picture.
constexpr int pictureWidth = 600;
constexpr int pictureHeight = 400;

struct Row {
    const char* label;
    const char* value;
    bool marked;  // the markups go on this row's value
};

// Of the five rows, the three middle ones are marked, so every markup lands on three values while
// the first and last rows stay plain.
constexpr Row rows[] = {
    {"Name", "Nora Lindqvist", false}, {"Email", "nora@example.com", true},
    {"Phone", "+1 555 0142", true},    {"Card", "4929 1234 5678 9012", true},
    {"City", "Harbour Town", false},
};

// The size is set in pixels, so the picture's layout does not depend on the screen's resolution.
QFont pictureFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A contact screen as a phone would show it. Returns the picture and the boxes of the marked words, as a
// recogniser would box them: from a little above the capitals to a little below the baseline.
QImage plainPicture(std::vector<QRectF>& boxes) {
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    image.fill(QColor(242, 242, 247));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A 64 px white bar with a 1 px divider under it, the title centred in it and a blue back link
    // at its left.
    p.fillRect(QRect(0, 0, pictureWidth, 64), Qt::white);
    p.fillRect(QRect(0, 64, pictureWidth, 1), QColor(198, 198, 200));
    p.setFont(pictureFont(24, QFont::DemiBold));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, pictureWidth, 64), Qt::AlignCenter, QStringLiteral("Contact"));
    p.setPen(QColor(0, 122, 255));
    p.setFont(pictureFont(20));
    p.drawText(QRect(20, 0, 120, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("< Back"));

    const QRectF card(24, 84, pictureWidth - 48, 292);
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 14, 14);
    p.fillPath(cardShape, Qt::white);

    const QFont labelFont = pictureFont(17);
    const QFont valueFont = pictureFont(22);
    const QFontMetricsF value(valueFont);
    // The card's 292 px shared by five rows gives 58.4 px per row.
    const double rowHeight = card.height() / std::size(rows);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const double top = card.top() + i * rowHeight;
        // Puts the baseline so that the capitals sit centred in the row.
        const double baseline = top + rowHeight / 2 + value.capHeight() / 2;
        p.setFont(labelFont);
        p.setPen(QColor(142, 142, 147));
        p.drawText(QPointF(card.left() + 20, baseline), QString::fromLatin1(rows[i].label));
        p.setFont(valueFont);
        p.setPen(Qt::black);
        const QString text = QString::fromLatin1(rows[i].value);
        const QPointF origin(card.left() + 130, baseline);
        p.drawText(origin, text);
        // Dividers go between rows, none under the last.
        if (i + 1 < std::size(rows))
            p.fillRect(QRectF(card.left() + 20, top + rowHeight, card.width() - 20, 1),
                       QColor(229, 229, 234));
        // The box runs 2 px past each end of the text and from 4 px above the capitals to 2 px
        // below the descent; boxes are appended to whatever the caller passed in.
        if (rows[i].marked)
            boxes.emplace_back(origin.x() - 2, baseline - value.capHeight() - 4,
                               value.horizontalAdvance(text) + 4, value.capHeight() + value.descent() + 6);
    }
    return image;
}

// Focus is rendered once over all boxes together; every other markup is applied box by box with
// default preferences, each result feeding the next.
QImage withMarkup(const QImage& plain, MarkupOption option, const std::vector<QRectF>& boxes) {
    if (option == MarkupOption::focus) return FocusMarkup::renderFocus(plain, boxes);
    const MarkupPreferences prefs;
    QImage image = plain;
    for (const QRectF& box : boxes) {
        // Strike and underline take the box's height as their point size.
        const double pointSize = box.height();
        switch (option) {
            case MarkupOption::redact:
                image = ShapeMarkups::redact(image, box, prefs, platform::SystemColors::black());
                break;
            case MarkupOption::highlight:
                image = ShapeMarkups::highlight(image, box, prefs, platform::SystemColors::systemGreen());
                break;
            case MarkupOption::strikethrough:
                image = ShapeMarkups::strike(image, box, pointSize, prefs, platform::SystemColors::black());
                break;
            case MarkupOption::underline:
                image = ShapeMarkups::underline(image, box, pointSize, prefs,
                                                platform::SystemColors::systemBlue());
                break;
            case MarkupOption::blur:
                image = FilterMarkups::blur(image, box, prefs.blurRadius);
                break;
            case MarkupOption::pixelate:
                image = FilterMarkups::pixelate(image, box);
                break;
            case MarkupOption::invert:
                image = FilterMarkups::invert(image, box);
                break;
            case MarkupOption::focus:
                break;
        }
    }
    return image;
}

bool save(const QImage& image, const QString& path) {
    // Opaque pixels and the strongest compression keep the pictures small in the app.
    const bool ok = image.convertToFormat(QImage::Format_RGB888).save(path, "PNG", 0);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Writes the plain picture as markup0, then one picture per onboarding page: page i uses the
// MarkupOption whose value is i and is saved as markup(i + 1), so the option order must follow the
// pages.
int writeDemo(const QString& folder) {
    QDir().mkpath(folder);
    std::vector<QRectF> boxes;
    const QImage plain = plainPicture(boxes);
    bool ok = save(plain, QDir(folder).filePath(QStringLiteral("markup0.png")));
    for (int i = 0; i < OnboardingView::pageCount; ++i) {
        const QImage marked = withMarkup(plain, static_cast<MarkupOption>(i), boxes);
        // ok stays on the right so every save is still tried after a failure; a null picture is
        // not saved and counts as a failure.
        ok = !marked.isNull() &&
             save(marked, QDir(folder).filePath(QStringLiteral("markup%1.png").arg(i + 1))) && ok;
    }
    return ok ? 0 : 1;
}

int writeScreens(const QString& folder) {
    QDir().mkpath(folder);
    // Animations are switched off before any screen is made.
    quaystone::Animation::setEnabled(false);
    bool ok = true;
    const std::unique_ptr<gallery::Gallery> screens = gallery::onboardingGallery();
    for (const gallery::Screen& screen : screens->screens())
        ok = screen.make()->grab().save(QDir(folder).filePath(screen.name + QStringLiteral(".png"))) && ok;
    std::printf("%s %s\n", ok ? "wrote screens to" : "FAILED screens in", qPrintable(folder));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // demo needs its folder; without one it falls through to the usage message.
    if (mode == QLatin1String("demo") && argc > 2) return writeDemo(QString::fromLocal8Bit(argv[2]));
    // screens takes an optional folder and otherwise uses the gallery folder fixed at build time.
    if (mode == QLatin1String("screens"))
        return writeScreens(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    // Any other mode, or none, prints the usage and exits with status 2.
    std::fprintf(stderr, "usage: onboarding_gallery demo FOLDER | onboarding_gallery screens [FOLDER]\n");
    return 2;
}
