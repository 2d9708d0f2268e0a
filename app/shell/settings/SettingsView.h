#pragma once

#include "SettingsPages.h"
#include "editor/StateManager.h"
#include "tools/AppServices.h"

#include "components/NavigationLink.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quaystone {
class BorderedLabel;
class NavigationStack;
}  // namespace quaystone

namespace lumaveil {

class IconButton;

// The settings screen, meant to cover the whole window: a header with the close button (or, on a
// pushed page, a way back) over its own navigation stack, whose root is the list of detection and
// markup pages, legal and maker's pages, the makers' card and the version footer. It stores nothing;
// only the strategy row follows shared state.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    // The pages it opens write the preferences of `services`; the language page asks `recognizer`,
    // when given, which models are installed.
    SettingsView(StateManager& state, const AppServices& services, platform::TextRecognizer* recognizer = nullptr,
                 QWidget* parent = nullptr);

    quaystone::NavigationStack* navigationStack() const { return stack_; }
    IconButton* closeButton() const { return close_; }
    QPushButton* backButton() const { return back_; }
    // The top page's bar control while it is shown in the header; null otherwise.
    QWidget* trailingItem() const { return trailingItem_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* versionFooter() const { return footer_; }
    QAbstractButton* contactButton() const { return contact_; }
    QAbstractButton* rateButton() const { return rate_; }
    // The label of the Detection section's strategy row as it is now.
    quaystone::BorderedLabel* strategyLabel() const;

signals:
    // The close button: whoever covered the window with this screen takes it away.
    void dismissed();

private:
    QWidget* buildHeader();
    QWidget* buildList();
    QWidget* buildDeveloperCard();
    QLabel* buildFooter();
    void addSection(QVBoxLayout* list, const QString& title, const QList<QWidget*>& rows);
    QWidget* pageLink(QWidget* label, SettingsPage page);
    QWidget* rowLink(QWidget* label, quaystone::NavigationLink::Factory destination);
    QWidget* buttonRow(QWidget* label, std::function<void()> action);
    void refreshStrategyRow();
    void updateHeader();
    void pinRowTextToDarkSurface();

    StateManager& state_;
    AppServices services_;
    platform::TextRecognizer* recognizer_;
    quaystone::NavigationStack* stack_ = nullptr;
    QWidget* list_ = nullptr;
    IconButton* close_ = nullptr;
    QPushButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* footer_ = nullptr;
    QAbstractButton* contact_ = nullptr;
    QAbstractButton* rate_ = nullptr;
    QWidget* strategyHolder_ = nullptr;
    QPointer<quaystone::BorderedLabel> strategyLabel_;
    QGridLayout* headerGrid_ = nullptr;
    QPointer<QWidget> trailingItem_;   // a page's bar control, shown in the header
    QPointer<QWidget> trailingOwner_;  // the page it belongs to
};

}  // namespace lumaveil
