/*
 * A dialog that shows the support address and the prepared body as selectable plain text. Its Copy
 * button puts both on the clipboard, and Close rejects the dialog.
 */
#include "FeedbackMailFallback.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumaveil {
namespace {

QLabel* selectableText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text format, so markup inside the body is shown as written rather than rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace

FeedbackMailFallback::FeedbackMailFallback(const QString& recipient, const QString& body, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Contact Us"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("No mail program is set up. Write to us at this address:"), this));
    recipient_ = selectableText(recipient, this);
    layout->addWidget(recipient_);
    body_ = selectableText(body, this);
    layout->addWidget(body_);

    auto* buttons = new QDialogButtonBox(this);
    copy_ = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    // The standard Close button has the reject role, so the box's rejected signal closes the
    // dialog through reject.
    close_ = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(copy_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(copiedText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString FeedbackMailFallback::copiedText() const {
    // Address and body separated by one blank line, ready to paste into a mail written elsewhere.
    return recipient_->text() + QStringLiteral("\n\n") + body_->text();
}

}  // namespace lumaveil
