#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumaveil {

// Shown when no mail program takes the feedback link: the address and the prepared body, both
// selectable, and a button that copies them for a mail written elsewhere.
class FeedbackMailFallback : public QDialog {
    Q_OBJECT
public:
    FeedbackMailFallback(const QString& recipient, const QString& body, QWidget* parent = nullptr);

    QLabel* recipientLabel() const { return recipient_; }
    QLabel* bodyLabel() const { return body_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }
    // What Copy puts on the clipboard.
    QString copiedText() const;

private:
    QLabel* recipient_;
    QLabel* body_;
    QPushButton* copy_;
    QPushButton* close_;
};

}  // namespace lumaveil
