#pragma once

#include "platform/NotificationCenter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumaveil {

// The search-by-text prompt of the markup bar. "Apply" posts "MarkupByText" with the typed text
// under "searchText" (also when empty); both buttons clear the text, so the next prompt starts empty.
// Opened with open(), so it never blocks.
class SearchTextPrompt : public QDialog {
    Q_OBJECT
public:
    explicit SearchTextPrompt(platform::NotificationCenter& center, QWidget* parent = nullptr);

    // Titles it for the markup ("Redact by text") and opens it.
    void openFor(const QString& markupTitle);

    QString searchText() const;
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QLineEdit* textField() const { return field_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

    void applySearchText();

    void reject() override;

protected:
    // Never narrower than its title bar needs, whatever the content asks.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    platform::NotificationCenter& center_;
    QLabel* title_;
    QLabel* message_;
    QLineEdit* field_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

}  // namespace lumaveil
