#include "ConfirmationAlert.h"

#include "platform/TitleBarRoom.h"

#include <QPushButton>
#include <QShowEvent>

namespace lumaveil {

ConfirmationAlert::ConfirmationAlert(QWidget* parent, const QString& title, const QString& message,
                                     const QString& confirmText, std::function<void()> onConfirm,
                                     const QString& cancelText)
    : QMessageBox(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The question is too long for a title bar, which adds the app's name too.
    setWindowTitle(confirmText);
    setTextFormat(Qt::PlainText);
    setText(title);
    if (!message.isEmpty()) setInformativeText(message);
    setIcon(QMessageBox::NoIcon);
    // Cancel first, as the alerts list it; the destructive one carries the action.
    cancel_ = addButton(cancelText.isEmpty() ? tr("Cancel") : cancelText, QMessageBox::RejectRole);
    confirm_ = addButton(confirmText, QMessageBox::DestructiveRole);
    setDefaultButton(cancel_);
    setEscapeButton(cancel_);
    connect(this, &QMessageBox::buttonClicked, this, [this, onConfirm = std::move(onConfirm)](QAbstractButton* b) {
        if (b == confirm_ && onConfirm) onConfirm();
    });
}

void ConfirmationAlert::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    // After the message box has sized itself to its text, which knows nothing of the title bar.
    platform::TitleBarRoom::keep(*this);
}

void ConfirmationAlert::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) platform::TitleBarRoom::keep(*this);
}

}  // namespace lumaveil
