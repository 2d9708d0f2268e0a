/*
 * Builds the notice that covers its parent while text recognition is unavailable. It has a dimmed
 * full-size backdrop and a rounded card, drawn by PopupCard, holding a settings symbol, a title,
 * wrapped instructions and a capsule OK button, with a close button over the card's corner. An
 * event filter on the parent keeps the backdrop at the parent's size and on top, and placeCard
 * centres the card whenever the size or the texts change. Texts come from untranslated keys passed
 * through tr, so a language change sets them again. setShowModal is the one switch for visibility
 * and emits showModalChanged only on a real change.
 */
#include "LiveTextNotSupportedPopup.h"

#include "FilledTextButton.h"
#include "components/Color.h"
#include "components/SymbolView.h"
#include "components/TextStyle.h"
#include "editor/AssetColors.h"
#include "tools/IconButton.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace lumaveil {
namespace {

constexpr int defaultPadding = 16;

class PopupCard : public QWidget {
public:
    explicit PopupCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Only the rounded shape is filled, so the card's corners show what lies behind it.
        shape.addRoundedRect(QRectF(rect()), LiveTextNotSupportedPopup::cardRadius,
                             LiveTextNotSupportedPopup::cardRadius);
        painter.fillPath(shape, AssetColors::popupBackground().toQColor());
    }
};

QLabel* makeLabel(QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    // Plain text: strings are shown as written and never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

const char* LiveTextNotSupportedPopup::titleKey() {
    return QT_TR_NOOP("Live Text Permission");
}

const char* LiveTextNotSupportedPopup::instructionsKey() {
    // One text of three lines, each led by a keycap digit.
    return QT_TR_NOOP(
        "1️⃣ Open the Settings App.\n"
        "2️⃣ Tap General.\n"
        "3️⃣ Tap Language & Region, then turn on Live Text.");
}

const char* LiveTextNotSupportedPopup::okKey() {
    return QT_TR_NOOP("OK");
}

LiveTextNotSupportedPopup::LiveTextNotSupportedPopup(QWidget* parent)
    : QWidget(parent), card_(new PopupCard(this)) {
    using quaystone::TextStyle;
    const QColor label = quaystone::Color::label().toQColor(quaystone::ColorScheme::dark);
    const QColor secondary = quaystone::Color::secondaryLabel().toQColor(quaystone::ColorScheme::dark);

    auto* image = new quaystone::SymbolView(QStringLiteral("ic-system-settings"), 60,
                                            quaystone::Color::fromQColor(Qt::white), card_);
    title_ = makeLabel(card_, quaystone::font(TextStyle::headline, font()), label, Qt::AlignHCenter);
    instructions_ = makeLabel(card_, quaystone::font(TextStyle::callout, font()), secondary, Qt::AlignLeft);
    QFont okFont = quaystone::font(TextStyle::body, font());
    okFont.setWeight(QFont::DemiBold);
    // Created with empty text; retranslate fills it once every label and the button exist.
    ok_ = new FilledTextButton(QString(), okFont, AssetColors::primary().toQColor(), card_);
    ok_->setCapsule();
    ok_->setFixedHeight(50);
    connect(ok_, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may hide or replace this notice while it runs.
        if (const auto ok = onOk_) ok();
    });

    auto* layout = new QVBoxLayout(card_);
    // 2 × 16 gives 32 pixels of margin on every side of the card's contents.
    layout->setContentsMargins(2 * defaultPadding, 2 * defaultPadding, 2 * defaultPadding,
                               2 * defaultPadding);
    layout->setSpacing(20);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addWidget(title_);
    layout->addWidget(instructions_);
    layout->addWidget(ok_);

    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(5);
    shadow->setOffset(0, 0);
    // 0.33 × 255 is 84.15, which rounds to an alpha of 84.
    shadow->setColor(QColor(0, 0, 0, qRound(0.33 * 255)));
    card_->setGraphicsEffect(shadow);

    // A child of the popup rather than the card, so the card's layout ignores it and placeCard
    // sets its position by hand.
    close_ = new IconButton(QStringLiteral("xmark.circle"), closeSide - 2 * 10, Qt::white, this, closeSide);
    close_->setTitle(tr("Close"));
    connect(close_, &QAbstractButton::clicked, this, [this] { setShowModal(false); });

    // This first placement uses the size the popup has at this point; the resize from coverParent
    // places the card again.
    retranslate();
    hide();
    // Without a parent there is nothing to cover or watch, and the popup keeps its own size.
    if (parent) {
        parent->installEventFilter(this);
        coverParent();
    }
}

void LiveTextNotSupportedPopup::setOnOk(std::function<void()> onOk) {
    onOk_ = std::move(onOk);
}

void LiveTextNotSupportedPopup::setShowModal(bool show) {
    // Asking for the current state does nothing and emits nothing.
    if (show == showModal_) return;
    showModal_ = show;
    if (show) {
        coverParent();
        QWidget::show();
        // raise puts the notice above siblings added while it was hidden, and the focus goes to OK
        // so the keyboard lands there.
        raise();
        ok_->setFocus(Qt::OtherFocusReason);
    } else {
        hide();
    }
    emit showModalChanged(show);
}

void LiveTextNotSupportedPopup::retranslate() {
    title_->setText(tr(titleKey()));
    instructions_->setText(tr(instructionsKey()));
    ok_->setText(tr(okKey()));
    // New text can change the card's height, so the card is placed again.
    placeCard();
}

void LiveTextNotSupportedPopup::coverParent() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
}

void LiveTextNotSupportedPopup::placeCard() {
    // On a 400-pixel-wide popup the card is lround(0.86 × 400) = 344 wide and sits at x (400 −
    // 344) / 2 = 28. Its height is what the layout needs at that width, and a card taller than the
    // popup is pinned to the top rather than pushed above it.
    const int width = static_cast<int>(std::lround(cardWidthFraction * this->width()));
    const int height = card_->layout()->totalHeightForWidth(width);
    const QRect card((this->width() - width) / 2, qMax(0, (this->height() - height) / 2), width, height);
    card_->setGeometry(card);
    // right() is left + width − 1, so right() + 1 is the card's right edge. With the card at x 28
    // and 344 wide, the button's x is 372 − 36 − 10 = 326.
    close_->move(card.right() + 1 - closeSide - closeOffset, card.top() + closeOffset);
    // Raised after each move so that the card never covers it.
    close_->raise();
}

void LiveTextNotSupportedPopup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void LiveTextNotSupportedPopup::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

bool LiveTextNotSupportedPopup::eventFilter(QObject* watched, QEvent* event) {
    // Only the parent's events are looked at, and every event still passes on to the default
    // handler.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) coverParent();
        // A view added to the window later must not end up above the notice.
        else if (event->type() == QEvent::ChildAdded && showModal_)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void LiveTextNotSupportedPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // dimOpacity 0.5 gives qRound(127.5) = 128, a half-black wash over the whole popup.
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(dimOpacity * 255)));
}

// The dimmed backdrop takes every click and scroll, so nothing below reacts; it does nothing itself.
void LiveTextNotSupportedPopup::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void LiveTextNotSupportedPopup::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LiveTextNotSupportedPopup::wheelEvent(QWheelEvent* event) {
    event->accept();
}

}  // namespace lumaveil
