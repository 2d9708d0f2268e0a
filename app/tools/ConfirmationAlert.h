#pragma once

#include <QMessageBox>

#include <functional>

class QPushButton;

namespace lumaveil {

// A two-button alert that never blocks: it opens window-modal with open(), runs onConfirm for the
// destructive button, and deletes itself once closed by either button. Its window title is the
// destructive button's short word; the question itself is the alert's text.
class ConfirmationAlert : public QMessageBox {
    Q_OBJECT
public:
    ConfirmationAlert(QWidget* parent, const QString& title, const QString& message, const QString& confirmText,
                      std::function<void()> onConfirm, const QString& cancelText = {});

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // Never narrower than its title bar needs, whatever the content asks.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPushButton* confirm_;
    QPushButton* cancel_;
};

}  // namespace lumaveil
