/*
 * Builds the settings screen: a fixed header over a NavigationStack whose root is a scrolling list
 * of sections, a makers' card and a version footer. Each row either pushes a page made by a
 * factory or runs an action on click. updateHeader runs whenever the stack's current page changes;
 * it swaps the title, the close and back buttons, and a page's optional trailing bar control. The
 * list's labels are recoloured for a dark surface at construction, on each appearance change, and
 * each time the strategy row is rebuilt from the state.
 */
#include "SettingsView.h"

#include "BorderedLabelWithValue.h"
#include "RowLabelParts.h"
#include "SettingsSection.h"
#include "SettingsStyle.h"
#include "components/BorderedLabel.h"
#include "components/NavigationBarAppearance.h"
#include "components/NavigationLink.h"
#include "components/NavigationStack.h"
#include "editor/AssetColors.h"
#include "flow/MoreAppsView.h"
#include "editor/Haptics.h"
#include "platform/UrlOpener.h"
#include "shell/AppActionManager.h"
#include "shell/AppInfo.h"
#include "shell/BundleInfo.h"
#include "tools/IconButton.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumaveil {
namespace {

using quaystone::Color;
using quaystone::ColorScheme;

// The header and rows are both 44 pixels high. Rows start 16 pixels in, the same inset
// SettingsSection uses for its own rows.
constexpr int headerHeight = 44;
constexpr int rowHeight = 44;
constexpr int rowInset = 16;
constexpr double sectionRadius = 10;

// The screen is dark in either appearance, so its texts take the dark appearance's colours.
QColor onDark(const Color& color) {
    return color.toQColor(ColorScheme::dark);
}

using rowlabel::setTextColor;

// Makes a plain-text label in the given style, then colours it through the palette's WindowText
// role.
QLabel* textLabel(const QString& text, quaystone::TextStyle style, const QColor& color, QWidget* parent) {
    QLabel* label = rowlabel::plainText(text, style, parent);
    setTextColor(label, color);
    return label;
}

// The header paints as every navigation bar of the app does (set once at start-up).
class NavigationBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto& appearance = quaystone::NavigationBarAppearance::standard();
        // Fills the whole bar with the standard background, then draws a one-pixel shadow line
        // along its bottom row.
        p.fillRect(rect(), appearance.backgroundColor.toQColor());
        p.fillRect(QRect(0, height() - 1, width(), 1), appearance.shadowColor.toQColor());
    }
};

// A row that runs an action on a click; the row itself draws nothing.
class RowButton : public QAbstractButton {
public:
    RowButton(QWidget* label, QWidget* parent = nullptr) : QAbstractButton(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        setCursor(Qt::PointingHandCursor);
        // Taking no focus, the row is reached by clicks and not by Tab.
        setFocusPolicy(Qt::NoFocus);
        // Children follow the button's background role; as Button, their titles would take ButtonText.
        setBackgroundRole(QPalette::Window);
    }

protected:
    // Painting nothing leaves the section block's background and separators showing through.
    void paintEvent(QPaintEvent*) override {}
};

// A maker's picture: fitted into a circle with a system-yellow ring on top.
class AvatarView : public QWidget {
public:
    // The picture is looked up by name once, when the avatar is made.
    AvatarView(const QString& asset, QWidget* parent) : QWidget(parent), image_(quaystone::Image::systemName(asset)) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0, 0, side, side);
        QPainterPath circle;
        circle.addEllipse(frame);
        p.save();
        // The clip is saved and restored around the image, so the ring below is drawn without it.
        p.setClipPath(circle);
        image_.paint(p, frame);
        p.restore();
        p.setPen(QPen(Color::systemYellow().toQColor(), ringWidth));
        p.setBrush(Qt::NoBrush);
        // The 3-pixel pen is inset by half its width, so the whole stroke stays inside the
        // 60-pixel frame instead of being cut at the edges.
        p.drawEllipse(frame.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));
    }

private:
    static constexpr int side = 60;
    static constexpr double ringWidth = 3;
    quaystone::Image image_;
};

// The card's buttons: a text on a white capsule with a soft shadow.
class CapsuleButton : public QAbstractButton {
public:
    CapsuleButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        QFont f = quaystone::font(quaystone::TextStyle::subheadline, font());
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 84));
        setGraphicsEffect(shadow);
    }

    // The width is the text's advance plus 16 pixels on each side; the height matches the 40-pixel
    // minimum.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 32, 40}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // A corner radius of half the height makes the ends fully round, for example 20 at the
        // 40-pixel minimum height.
        p.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
        p.setPen(AssetColors::primary().toQColor());
        p.drawText(frame, Qt::AlignCenter, text());
    }
};

// The makers' card: its rounded background is the list's default row colour.
class DeveloperCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // The grouped-background colour is resolved in the dark scheme, so the card matches the
        // rest of the dark list in either appearance.
        p.fillPath(shape, onDark(Color::secondarySystemGroupedBackground()));
    }
};

// Both card buttons play this soft impact before their own action.
void playSoftHaptic() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

void openIfAddress(const std::optional<QUrl>& url) {
    // An absent address does nothing; only a present URL is opened.
    if (url) platform::UrlOpener::open(*url);
}

}  // namespace

SettingsView::SettingsView(StateManager& state, const AppServices& services, platform::TextRecognizer* recognizer,
                           QWidget* parent)
    : QWidget(parent), state_(state), services_(services), recognizer_(recognizer) {
    // The screen fills itself with the secondary asset colour. The list's scroll viewport and
    // column fill nothing of their own, so this colour shows behind them.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AssetColors::secondary().toQColor());
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    // updateHeader treats a current index of 0 or below as the root, which shows the close button
    // instead of back.
    stack_ = new quaystone::NavigationStack(buildList(), this);
    layout->addWidget(stack_, 1);

    connect(stack_, &QStackedWidget::currentChanged, this, &SettingsView::updateHeader);
    connect(&state_, &StateManager::detectStrategyChanged, this, &SettingsView::refreshStrategyRow);
    // pinRowTextToDarkSurface sets resolved colours once, so it has to run again on every
    // appearance change.
    connect(&quaystone::Appearance::shared(), &quaystone::Appearance::changed, this,
            &SettingsView::pinRowTextToDarkSurface);
    // The call made inside buildList ran before the rows joined list_, so it found no labels; this
    // pass colours every row label.
    pinRowTextToDarkSurface();
    updateHeader();
}

QWidget* SettingsView::buildHeader() {
    auto* header = new NavigationBar(this);
    header->setFixedHeight(headerHeight);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(8, 4, 8, 4);
    // The grid is kept so updateHeader can later place a page's trailing item in the same header.
    headerGrid_ = grid;

    title_ = textLabel(QString(), quaystone::TextStyle::headline, Qt::white, header);
    title_->setAlignment(Qt::AlignCenter);
    grid->addWidget(title_, 0, 0, Qt::AlignCenter);

    close_ = new IconButton(QStringLiteral("ic-cross"), 16, Qt::white, header);
    close_->setTitle(tr("Close"));
    connect(close_, &QAbstractButton::clicked, this, &SettingsView::dismissed);
    // The title, close and back buttons share the one grid cell and are told apart by alignment:
    // the title is centred and the two buttons sit at the leading edge. updateHeader shows only
    // one of the two buttons at a time.
    grid->addWidget(close_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    back_ = new QPushButton(QStringLiteral("\u2039 ") + tr("Settings"), header);
    back_->setFlat(true);
    back_->setFont(quaystone::font(quaystone::TextStyle::body, back_->font()));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent;"
                                        " padding: 4px 6px; }"));
    // Back pops one page; the header is updated through the stack's currentChanged signal.
    connect(back_, &QPushButton::clicked, this, [this] { stack_->pop(); });
    grid->addWidget(back_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return header;
}

void SettingsView::updateHeader() {
    // An empty stack reports index -1, so it also counts as the root.
    const bool atRoot = stack_->currentIndex() <= 0;
    QWidget* top = stack_->currentWidget();
    title_->setText(atRoot ? tr("Settings") : top->windowTitle());
    close_->setVisible(atRoot);
    back_->setVisible(!atRoot);

    // The previous page's bar control goes back to it (and away with it); a page already gone takes
    // its control along.
    if (trailingItem_ && trailingOwner_ != top) {
        // Hidden and returned to its page, the item is deleted along with that page later.
        if (trailingOwner_) {
            trailingItem_->hide();
            trailingItem_->setParent(trailingOwner_);
        } else {
            delete trailingItem_;
        }
        trailingItem_ = nullptr;
        trailingOwner_ = nullptr;
    }
    // At the root no control is shown. If the page on top still has its item in the bar, there is
    // nothing more to do.
    if (atRoot || trailingItem_) return;
    // All descendants of the top page are searched for the object name from SettingsPages.h, and
    // one match is taken.
    if (auto* item = top->findChild<QWidget*>(QLatin1String(navigationBarTrailingItemName))) {
        trailingOwner_ = top;
        trailingItem_ = item;
        // Reparenting into the header takes the item out of its page until that page stops being
        // on top.
        item->setParent(headerGrid_->parentWidget());
        headerGrid_->addWidget(item, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
        item->show();
    }
}

QWidget* SettingsView::buildList() {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's viewport draws no background, so the screen's own fill shows through it.
    scroll->viewport()->setAutoFillBackground(false);
    applySettingsScrollBar(scroll);

    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list_);
    // The margins are 16 pixels at the sides and 20 below. The top is 0 because each section adds
    // its own 16-pixel spacing above it.
    column->setContentsMargins(16, 0, 16, 20);
    column->setSpacing(0);

    // The strategy link wraps this holder, not a label. refreshStrategyRow swaps the label inside
    // it, so the link survives each swap.
    strategyHolder_ = new QWidget;
    auto* strategyLayout = new QHBoxLayout(strategyHolder_);
    strategyLayout->setContentsMargins(0, 0, 0, 0);
    refreshStrategyRow();

    const Color orange = Color::systemOrange();
    addSection(column, tr("Detection"),
               {pageLink(new quaystone::BorderedLabel(tr("Detect Language"), std::nullopt,
                                                      quaystone::Image::systemName(QStringLiteral("ic-language")),
                                                      orange),
                         SettingsPage::detectLanguage),
                pageLink(strategyHolder_, SettingsPage::detectStrategies)});

    const Color indigo = Color::systemIndigo();
    auto markupRow = [&](const char* title, const char* symbol, SettingsPage page) {
        return pageLink(quaystone::BorderedLabel::withSymbol(QString::fromUtf8(title), std::nullopt,
                                                             QString::fromUtf8(symbol), indigo),
                        page);
    };
    addSection(column, tr("Markup"),
               {markupRow("Redact", "text.redaction", SettingsPage::redact),
                markupRow("Highlight", "highlighter", SettingsPage::highlight),
                markupRow("Strike", "strikethrough", SettingsPage::strike),
                markupRow("Underline", "underline", SettingsPage::underline),
                markupRow("Blur", "drop.fill", SettingsPage::blur)});

    const Color green = Color::systemGreen();
    // The address is looked up on each click, not when the list is built, and a missing one does
    // nothing.
    auto legalRow = [&](const char* title, const char* symbol, std::function<std::optional<QUrl>()> address) {
        return buttonRow(quaystone::BorderedLabel::withSymbol(QString::fromUtf8(title), std::nullopt,
                                                              QString::fromUtf8(symbol), green),
                         [address] { openIfAddress(address()); });
    };
    addSection(column, tr("Legal"),
               {legalRow("Terms of Use", "doc.text.fill", termsOfUseUrl),
                legalRow("Privacy Policy", "checkmark.shield.fill", privacyPolicyUrl)});

    auto otherRow = [&](const char* title, const char* symbol, std::function<void()> action) {
        return buttonRow(new BorderedLabelWithValue(QString::fromUtf8(title), std::nullopt,
                                                    quaystone::Image::systemName(QString::fromUtf8(symbol)), indigo),
                         std::move(action));
    };
    addSection(column, tr("Others"),
               {otherRow("About", "person.fill", &AppActionManager::openWebsite),
                otherRow("Page", "house.fill", &AppActionManager::openTwitter),
                otherRow("Share App", "square.and.arrow.up.fill", [] {
                    // The app is shared only when the website address yields a URL.
                    if (const auto url = urlFromAddress(AppActionManager::websiteUrl()))
                        AppActionManager::shareApp(*url);
                }),
                rowLink(quaystone::BorderedLabel::withSymbol(QStringLiteral("More Apps"), std::nullopt,
                                                             QStringLiteral("app.gift.fill"), indigo),
                        [] { return new quaystone::MoreAppsView; })});

    column->addSpacing(24);
    column->addWidget(buildDeveloperCard());
    column->addSpacing(16);
    column->addWidget(buildFooter());
    // The closing stretch keeps the card and footer packed under the sections when the list is
    // shorter than the viewport.
    column->addStretch(1);

    scroll->setWidget(list_);
    return scroll;
}

void SettingsView::addSection(QVBoxLayout* list, const QString& title, const QList<QWidget*>& rows) {
    // Each section is preceded by 16 pixels. With the column's zero top margin, this also spaces
    // the first section off the header.
    list->addSpacing(16);
    auto* section = new SettingsSection(title, sectionRadius, list_);
    // The inset comes to 58 pixels: the 16-pixel row inset plus 30 and 12, the same tile side and
    // spacing that layOutBesideTile uses.
    section->setSeparatorInset(rowInset + 30 + 12);  // under the titles, past the tiles
    for (QWidget* row : rows) {
        // Every row, whatever kind it is, gets the 44-pixel minimum height, 16 pixels of leading
        // margin and 12 of trailing margin.
        row->setMinimumHeight(rowHeight);
        row->setContentsMargins(rowInset, 0, 12, 0);
        section->addRow(row);
    }
    list->addWidget(section);
}

QWidget* SettingsView::pageLink(QWidget* label, SettingsPage page) {
    // The page is built by the factory, not here, so it reads the state, services and recognizer
    // at the time the factory is called.
    return rowLink(label, [this, page] {
        return makeSettingsPage(page, state_, services_.preferences, services_.notifications, recognizer_);
    });
}

QWidget* SettingsView::rowLink(QWidget* label, quaystone::NavigationLink::Factory destination) {
    auto* link = new quaystone::NavigationLink(label, std::move(destination));
    // The rows are dark in either appearance: the chevron takes the bars' light secondary colour.
    const QColor chevron = AssetColors::barSecondaryForeground();
    // The same colour is given for both appearances, so the chevron does not change when the
    // appearance does.
    link->setChevronColor(quaystone::Color::dynamic(chevron, chevron));
    return link;
}

QWidget* SettingsView::buttonRow(QWidget* label, std::function<void()> action) {
    auto* row = new RowButton(label);
    // The action is connected with this view as context, so it stops firing once the view is
    // destroyed.
    connect(row, &QAbstractButton::clicked, this, std::move(action));
    return row;
}

void SettingsView::refreshStrategyRow() {
    // Per line has its own title and icon; every other value reads as per word.
    const bool perLine = state_.detectStrategy() == DetectStrategy::perLine;
    const DetectStrategy shown = perLine ? DetectStrategy::perLine : DetectStrategy::perWord;
    const QString icon = perLine ? QStringLiteral("ic-line") : QStringLiteral("ic-word");
    // The old label is deleted and a new one is built each time, because both its title and its
    // icon depend on the strategy.
    delete strategyLabel_;
    // The title comes from the strategy shown, so any value other than per line is titled as per
    // word.
    strategyLabel_ = new quaystone::BorderedLabel(rawValue(shown), std::nullopt, quaystone::Image::systemName(icon),
                                                  Color::systemOrange(), strategyHolder_);
    strategyHolder_->layout()->addWidget(strategyLabel_);
    // The new label starts with default colours, so it is pinned to the dark surface like the
    // rest.
    pinRowTextToDarkSurface();
}

quaystone::BorderedLabel* SettingsView::strategyLabel() const {
    return strategyLabel_;
}

void SettingsView::pinRowTextToDarkSurface() {
    // There is nothing to do before buildList has created the list.
    if (!list_) return;
    // Every descendant is searched, so labels nested inside links and buttons are reached.
    // Subtitles and values are coloured only when present.
    for (auto* label : list_->findChildren<quaystone::BorderedLabel*>()) {
        setTextColor(label->titleLabel(), onDark(Color::label()));
        if (label->subtitleLabel()) setTextColor(label->subtitleLabel(), onDark(Color::secondaryLabel()));
    }
    for (auto* label : list_->findChildren<BorderedLabelWithValue*>()) {
        setTextColor(label->titleLabel(), onDark(Color::label()));
        if (label->valueLabel()) setTextColor(label->valueLabel(), onDark(Color::secondaryLabel()));
    }
}

QWidget* SettingsView::buildDeveloperCard() {
    auto* card = new DeveloperCard(list_);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);

    auto* avatars = new QHBoxLayout;
    avatars->setSpacing(20);
    // Stretches on both sides centre the two avatars in the card.
    avatars->addStretch(1);
    avatars->addWidget(new AvatarView(QStringLiteral("avatar-maker-1"), card));
    avatars->addWidget(new AvatarView(QStringLiteral("avatar-maker-2"), card));
    avatars->addStretch(1);
    column->addLayout(avatars);

    auto* greeting = textLabel(tr("👋 Hi there. It's just us building this app 😊\n"
                                  "If you found Lumaveil helpful, please help us with a good rating. If you get "
                                  "any issues, please let us know, and we will support you within a day. Thank you!"),
                               quaystone::TextStyle::body, Qt::white, card);
    greeting->setAlignment(Qt::AlignCenter);
    greeting->setWordWrap(true);
    greeting->setObjectName(QStringLiteral("greeting"));
    column->addWidget(greeting);

    auto* buttons = new QHBoxLayout;
    contact_ = new CapsuleButton(tr("Contact Us"), card);
    rate_ = new CapsuleButton(tr("Rate App"), card);
    buttons->addWidget(contact_, 1);
    // The spacer has a stretch factor of 0, while the two buttons split the width equally through
    // their factor of 1.
    buttons->addStretch(0);
    buttons->addWidget(rate_, 1);
    column->addLayout(buttons);

    // The haptic comes first, then the action; every tap, whatever the state already is.
    connect(contact_, &QAbstractButton::clicked, this, [this] {
        playSoftHaptic();
        state_.setShowMailView(true);
    });
    connect(rate_, &QAbstractButton::clicked, this, [] {
        playSoftHaptic();
        AppActionManager::rateApp();
    });
    return card;
}

QLabel* SettingsView::buildFooter() {
    auto* footer = textLabel(tr("Version: %1 (%2)").arg(BundleInfo::appVersion(), BundleInfo::buildNumber()),
                             quaystone::TextStyle::caption, onDark(Color::secondaryLabel()), list_);
    footer->setAlignment(Qt::AlignCenter);
    // The footer is kept in footer_ as well as returned.
    footer_ = footer;
    return footer;
}

}  // namespace lumaveil
