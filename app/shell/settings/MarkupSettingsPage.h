#pragma once

#include "SettingsListPage.h"
#include "SettingsPages.h"

#include <QColor>
#include <QColorDialog>
#include <QMetaObject>
#include <QPointer>

#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QToolButton;

namespace platform {
class UserDefaults;
}

namespace lumaveil {

class SettingsSection;
class StateManager;

// The five markup settings pages (redact, highlight, strike, underline, blur), each a row of one page
// table built by make(). A page edits stored settings of one markup: pickers and toggles write their
// key in the given preferences on a user's choice only (an absent key shows the default from the
// markup settings table and stays absent), and the colour row edits a StateManager colour that is
// stored as six hex digits while the page is on screen.
class MarkupSettingsPage : public SettingsListPage {
    Q_OBJECT
public:
    // The page of one markup; null for a page that is not a markup's.
    static MarkupSettingsPage* make(SettingsPage page, StateManager& state,
                                    platform::UserDefaults& preferences, QWidget* parent = nullptr);

    // The choice lists: sizes 0.5 to 1.5, opacities 0.1 to 1.0, blur radii 4 to 40.
    static const std::vector<double>& sizes();
    static const std::vector<double>& opacities();
    static const std::vector<int>& blurRadiuses();
    // "%.1f" for a double choice, the decimal number for a radius.
    static QString choiceLabel(double value);
    static QString choiceLabel(int value);

    // A StateManager colour, the key it is stored under and the default for an absent key.
    struct ColorSetting {
        QString key;
        QColor defaultColor;
        QColor (StateManager::*get)() const;
        void (StateManager::*set)(const QColor&);
        void (StateManager::*changed)();
    };

    // The controls, found by the key they write (tests, accessibility).
    QComboBox* picker(const QString& key) const;
    QAbstractButton* toggle(const QString& key) const;
    // The colour row's swatch, null on a page without colour.
    QToolButton* colorButton() const { return colorButton_; }
    // The colour picker while it is open: not modal, so a test can choose with it and accept it.
    QColorDialog* colorDialog() const { return colorDialog_; }

private:
    MarkupSettingsPage(const QString& title, StateManager& state, platform::UserDefaults& preferences,
                       QWidget* parent);

    // The section "Color" with the row "Default Color"; returns it so a page can add rows.
    SettingsSection* addColorSection(const ColorSetting& setting);
    void addPicker(SettingsSection* section, const QString& title, const QString& key, double fallback,
                   const std::vector<double>& choices);
    void addPicker(SettingsSection* section, const QString& title, const QString& key, int fallback,
                   const std::vector<int>& choices);
    void addToggle(SettingsSection* section, const QString& title, const QString& key);
    // A control for the table row of `key`: a picker of its choices, or a toggle.
    void addSetting(SettingsSection* section, const QString& title, const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void openColorDialog();
    void refreshSwatch();
    // On appear: the stored colour (or the default) into StateManager.
    void applyColorHex();
    // On change while on screen: the new colour stored as hex.
    void storeColorHex();

    StateManager& state_;
    platform::UserDefaults& preferences_;
    std::optional<ColorSetting> color_;
    QToolButton* colorButton_ = nullptr;
    QPointer<QColorDialog> colorDialog_;
    QMetaObject::Connection colorWatch_;
    QColor lastColor_;
};

}  // namespace lumaveil
