#pragma once

#include <QMessageBox>

#include <functional>

class QPushButton;

namespace lumaveil {

// A two-button alert that never blocks: it opens window-modal with open(), runs onConfirm for the
// destructive button, and deletes itself once closed by either button.
class ConfirmationAlert : public QMessageBox {
    Q_OBJECT
public:
    ConfirmationAlert(QWidget* parent, const QString& title, const QString& message, const QString& confirmText,
                      std::function<void()> onConfirm);

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QPushButton* confirm_;
    QPushButton* cancel_;
};

}  // namespace lumaveil
