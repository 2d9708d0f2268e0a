/*
 * Builds each markup settings page from one static table. make finds the page's row and adds the
 * colour section, if any, then one control per entry, where markupSetting(key) decides the kind
 * and default. Pickers and toggles write their key only when the user acts. The colour row shows a
 * swatch of a StateManager colour and opens a dialog that writes back to the state. Each time the
 * page comes on screen it loads the stored hex into the state, and until it leaves it stores each
 * real change as hex.
 */
#include "MarkupSettingsPage.h"

#include "SettingsSection.h"

#include "components/Color.h"
#include "editor/MarkupSettings.h"
#include "editor/StateManager.h"
#include "platform/SystemColors.h"
#include "platform/UserDefaults.h"
#include "shell/StoredPreferences.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace lumaveil {
namespace {

// Logical size of the swatch; the pixmap is drawn at twice this with a device pixel ratio of 2.
constexpr int swatchSide = 28;

// Built as k / 10 so that each value equals the literal the readers use as their default (0.3, 1.0).
std::vector<double> tenths(int from, int to) {
    std::vector<double> values;
    // Both ends are included: tenths(5, 15) gives 11 values, 0.5 to 1.5, and tenths(1, 10) gives
    // 10 values, 0.1 to 1.0.
    for (int k = from; k <= to; ++k) values.push_back(k / 10.0);
    return values;
}

// The unused pointer argument only selects the overload from T in makePicker, since a return type
// alone cannot.
std::optional<double> storedValue(const platform::UserDefaults& preferences, const QString& key,
                                  const double*) {
    return preferences.optDouble(key);
}

std::optional<int> storedValue(const platform::UserDefaults& preferences, const QString& key, const int*) {
    const auto value = preferences.optInt(key);
    // A stored number outside the int range counts as absent, so the picker shows the fallback
    // instead of a narrowed value.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// One item per choice; the stored value (the fallback while absent) is the current item, and a value
// that is no choice leaves none current. Only a user's choice writes the key.
template <class T>
QComboBox* makePicker(QWidget* parent, platform::UserDefaults& preferences, const QString& key, T fallback,
                      const std::vector<T>& choices) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(key);
    combo->setMinimumWidth(90);
    for (T choice : choices) combo->addItem(MarkupSettingsPage::choiceLabel(choice));
    // For example, a stored 0.7 on a sizes() picker finds index 2 (0.5, 0.6, 0.7).
    const T shown = storedValue(preferences, key, static_cast<const T*>(nullptr)).value_or(fallback);
    const auto at = std::find(choices.begin(), choices.end(), shown);
    // Index -1 leaves the combo blank without writing anything.
    combo->setCurrentIndex(at == choices.end() ? -1 : int(at - choices.begin()));
    // activated fires only on user interaction, not on the setCurrentIndex above, so building the
    // page writes nothing. preferences is captured by reference and must outlive the combo.
    QObject::connect(combo, &QComboBox::activated, combo, [&preferences, key, choices](int index) {
        if (index >= 0 && std::size_t(index) < choices.size())
            preferences.set(key, choices[std::size_t(index)]);
    });
    return combo;
}

// One row per page: its title, its colour (if any) and its controls, each in a section; a control in
// the section "Color" joins the colour's row.
struct Control {
    // Untranslated section title; make compares it as text and translates it only for display.
    const char* section;
    const char* title;
    // Preferences key, which also becomes the control's object name, so picker() and toggle() can
    // find it.
    const char* key;
};

struct PageRow {
    SettingsPage page;
    const char* title;
    // Absent only for blur, which then gets no colour section.
    std::optional<MarkupSettingsPage::ColorSetting> color;
    std::vector<Control> controls;
};

const std::vector<PageRow>& pageTable() {
    using C = MarkupSettingsPage::ColorSetting;
    namespace SystemColors = platform::SystemColors;
    // Built once, on the first call. The page titles are marked for the "MarkupSettingsPage"
    // context so that make's tr(row.title) finds their translations.
    static const std::vector<PageRow> table{
        {SettingsPage::redact,
         QT_TRANSLATE_NOOP("MarkupSettingsPage", "Redact Settings"),
         C{QStringLiteral("redactColorHex"), SystemColors::black(), &StateManager::redactColor,
           &StateManager::setRedactColor, &StateManager::redactColorChanged},
         {{"Size", "Default Size", "redactSize"}, {"Corner", "Rounded Corner", "redactRoundedCorner"}}},
        {SettingsPage::highlight,
         QT_TRANSLATE_NOOP("MarkupSettingsPage", "Highlight Settings"),
         C{QStringLiteral("highlightColorHex"), SystemColors::systemGreen(), &StateManager::highlightColor,
           &StateManager::setHighlightColor, &StateManager::highlightColorChanged},
         {{"Color", "Opacity", "highlightOpacity"},
          {"Size", "Default Size", "highlightSize"},
          {"Corner", "Rounded Corner", "highlightRoundedCorner"}}},
        {SettingsPage::strike,
         QT_TRANSLATE_NOOP("MarkupSettingsPage", "Strike Settings"),
         C{QStringLiteral("strikeColorHex"), SystemColors::black(), &StateManager::strikeColor,
           &StateManager::setStrikeColor, &StateManager::strikeColorChanged},
         {{"Size", "Default Thickness", "strikeSize"}}},
        {SettingsPage::underline,
         QT_TRANSLATE_NOOP("MarkupSettingsPage", "Underline Settings"),
         C{QStringLiteral("underlineColorHex"), SystemColors::systemBlue(), &StateManager::underlineColor,
           &StateManager::setUnderlineColor, &StateManager::underlineColorChanged},
         {{"Size", "Default Thickness", "underlineSize"}}},
        {SettingsPage::blur, QT_TRANSLATE_NOOP("MarkupSettingsPage", "Blur Settings"), std::nullopt,
         {{"Size", "Default Blur Radius", "blurRadius"}}},
    };
    return table;
}

}  // namespace

MarkupSettingsPage* MarkupSettingsPage::make(SettingsPage page, StateManager& state,
                                             platform::UserDefaults& preferences, QWidget* parent) {
    for (const PageRow& row : pageTable()) {
        if (row.page != page) continue;
        auto* built = new MarkupSettingsPage(tr(row.title), state, preferences, parent);
        // Added first, so the colour section comes before every other section of the page.
        SettingsSection* colorSection = row.color ? built->addColorSection(*row.color) : nullptr;
        SettingsSection* current = nullptr;
        QString currentTitle;
        for (const Control& control : row.controls) {
            SettingsSection* section = nullptr;
            if (colorSection && qstrcmp(control.section, "Color") == 0) {
                section = colorSection;
            } else {
                // A new section starts only when the title differs from the previous non-colour
                // control's. Highlight thus gets Color (holding Opacity), Size and Corner. A title
                // that came back later, after another one, would open a second section.
                if (!current || currentTitle != QLatin1String(control.section))
                    current = built->addSection(tr(control.section));
                currentTitle = QLatin1String(control.section);
                section = current;
            }
            built->addSetting(section, tr(control.title), QString::fromLatin1(control.key));
        }
        return built;
    }
    // Reached for any page that has no row in the table.
    return nullptr;
}

void MarkupSettingsPage::addSetting(SettingsSection* section, const QString& title, const QString& key) {
    const MarkupSetting& setting = markupSetting(key);
    switch (setting.type) {
        case MarkupSetting::Type::sizeFactor: return addPicker(section, title, key, setting.defaultValue, sizes());
        case MarkupSetting::Type::opacity: return addPicker(section, title, key, setting.defaultValue, opacities());
        case MarkupSetting::Type::radius:
            // Blur radii are ints, so the table's default is truncated to match the int choices.
            return addPicker(section, title, key, int(setting.defaultValue), blurRadiuses());
        case MarkupSetting::Type::flag: return addToggle(section, title, key);
    }
}

const std::vector<double>& MarkupSettingsPage::sizes() {
    // Function-local static, so the returned reference stays valid for the whole run.
    static const std::vector<double> values = tenths(5, 15);
    return values;
}

const std::vector<double>& MarkupSettingsPage::opacities() {
    static const std::vector<double> values = tenths(1, 10);
    return values;
}

const std::vector<int>& MarkupSettingsPage::blurRadiuses() {
    // Ten radii in steps of 4.
    static const std::vector<int> values{4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
    return values;
}

QString MarkupSettingsPage::choiceLabel(double value) {
    // One decimal place: 0.5 becomes "0.5" and 1.0 becomes "1.0".
    return QString::asprintf("%.1f", value);
}

QString MarkupSettingsPage::choiceLabel(int value) {
    return tr("%1").arg(value);
}

MarkupSettingsPage::MarkupSettingsPage(const QString& title, StateManager& state,
                                       platform::UserDefaults& preferences, QWidget* parent)
    : SettingsListPage(title, parent), state_(state), preferences_(preferences) {}

QComboBox* MarkupSettingsPage::picker(const QString& key) const {
    // Found by the object name that makePicker set to the key; findChild also searches nested
    // children.
    return findChild<QComboBox*>(key);
}

QAbstractButton* MarkupSettingsPage::toggle(const QString& key) const {
    // Null when the key belongs to a picker rather than a toggle.
    return findChild<QCheckBox*>(key);
}

SettingsSection* MarkupSettingsPage::addColorSection(const ColorSetting& setting) {
    // Set before refreshSwatch and before showEvent's checks, which both return early while color_
    // is empty.
    color_ = setting;
    SettingsSection* section = addSection(tr("Color"));
    colorButton_ = new QToolButton(this);
    colorButton_->setAutoRaise(true);
    colorButton_->setIconSize(QSize(swatchSide, swatchSide));
    colorButton_->setCursor(Qt::PointingHandCursor);
    connect(colorButton_, &QToolButton::clicked, this, &MarkupSettingsPage::openColorDialog);
    // Every write of this colour redraws the swatch, including writes from the dialog and from
    // applyColorHex.
    connect(&state_, setting.changed, this, &MarkupSettingsPage::refreshSwatch);
    refreshSwatch();
    section->addRow(tr("Default Color"), colorButton_);
    return section;
}

void MarkupSettingsPage::addPicker(SettingsSection* section, const QString& title, const QString& key,
                                   double fallback, const std::vector<double>& choices) {
    section->addRow(title, makePicker(this, preferences_, key, fallback, choices));
}

void MarkupSettingsPage::addPicker(SettingsSection* section, const QString& title, const QString& key,
                                   int fallback, const std::vector<int>& choices) {
    section->addRow(title, makePicker(this, preferences_, key, fallback, choices));
}

void MarkupSettingsPage::addToggle(SettingsSection* section, const QString& title, const QString& key) {
    auto* box = new QCheckBox(this);
    box->setObjectName(key);
    // The style draws the box in the base colour, which on these dark rows all but vanishes.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, quaystone::Color::systemGray().toQColor(quaystone::ColorScheme::dark));
    palette.setColor(QPalette::Text, Qt::white);
    box->setPalette(palette);
    // An absent key shows unchecked and stays absent until the user clicks.
    box->setChecked(preferences_.optBool(key).value_or(false));
    // clicked, not toggled: only the user's choice writes.
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) { preferences_.set(key, on); });
    section->addRow(title, box);
}

void MarkupSettingsPage::openColorDialog() {
    // Only one dialog at a time: WA_DeleteOnClose deletes it on close, and the QPointer then turns
    // null so the next click can open a new one.
    if (!color_ || colorDialog_) return;
    colorDialog_ = new QColorDialog((state_.*color_->get)(), this);
    colorDialog_->setOptions(QColorDialog::DontUseNativeDialog);  // no opacity offered
    colorDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // The choice goes into the state, which redraws the swatch and, while the page is shown,
    // stores the hex.
    connect(colorDialog_, &QColorDialog::colorSelected, this,
            [this](const QColor& chosen) { (state_.*color_->set)(chosen.toRgb()); });
    // open() returns at once; the chosen colour arrives later through colorSelected.
    colorDialog_->open();
}

void MarkupSettingsPage::refreshSwatch() {
    if (!color_ || !colorButton_) return;
    const QColor colour = (state_.*color_->get)();
    // 56×56 device pixels drawn at a ratio of 2 fill the 28×28 logical icon size.
    QPixmap swatch(swatchSide * 2, swatchSide * 2);
    swatch.setDevicePixelRatio(2);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(colour);
    // Inset by 1 so that the 2-pixel pen, centred on the outline, ends exactly at the 28-pixel
    // edge.
    p.drawEllipse(QRectF(1, 1, swatchSide - 2, swatchSide - 2));
    p.end();
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setToolTip(StoredPreferences::storedHex(colour));
}

void MarkupSettingsPage::showEvent(QShowEvent* event) {
    SettingsListPage::showEvent(event);
    // A restored window sends spontaneous shows; only coming on screen counts as appearing.
    if (event->spontaneous() || !color_) return;
    // Dropped first, so repeated shows never stack several storeColorHex connections.
    disconnect(colorWatch_);
    lastColor_ = (state_.*color_->get)();
    // Connected before applyColorHex: if the loaded colour differs from lastColor_, that load is
    // written straight back as hex, and an equal one writes nothing.
    colorWatch_ = connect(&state_, color_->changed, this, &MarkupSettingsPage::storeColorHex);
    applyColorHex();
}

void MarkupSettingsPage::hideEvent(QHideEvent* event) {
    SettingsListPage::hideEvent(event);
    // Mirrors showEvent: minimising keeps storing, and only leaving the screen stops it.
    if (!event->spontaneous()) disconnect(colorWatch_);
}

void MarkupSettingsPage::applyColorHex() {
    // Needs color_, which showEvent checks before calling. An absent key falls back to the default
    // colour's hex.
    const QString hex =
        preferences_.optString(color_->key).value_or(StoredPreferences::storedHex(color_->defaultColor));
    (state_.*color_->set)(StoredPreferences::colorFromStoredHex(hex));
}

void MarkupSettingsPage::storeColorHex() {
    // StateManager announces every write, equal ones too; only a real change is stored.
    const QColor colour = (state_.*color_->get)().toRgb();
    // Compared in RGB, so the same colour held in another colour spec does not count as a change.
    if (colour == lastColor_.toRgb()) return;
    lastColor_ = colour;
    preferences_.set(color_->key, StoredPreferences::storedHex(colour));
}

}  // namespace lumaveil
