/*
 * A window-modal dialog that collects a search string and broadcasts it on the notification
 * center. openFor retitles the dialog and opens it. Apply posts the text, clears the field and
 * accepts, and every reject path clears the field too. The dialog is passed to TitleBarRoom on
 * each show and each title change.
 */
#include "SearchTextPrompt.h"

#include "platform/TitleBarRoom.h"

#include "tools/ToolCommands.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumaveil {

SearchTextPrompt::SearchTextPrompt(platform::NotificationCenter& center, QWidget* parent)
    : QDialog(parent),
      center_(center),
      title_(new QLabel(this)),
      message_(new QLabel(this)),
      field_(new QLineEdit(this)),
      apply_(new QPushButton(tr("Apply"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
    // Window modality blocks only the parent's window, not the whole application.
    setWindowModality(Qt::WindowModal);
    // Plain text keeps a markup title from being read as rich text.
    for (QLabel* label : {title_, message_}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
    }
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    field_->setPlaceholderText(tr("Enter text..."));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(apply_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    apply_->setDefault(true);
    // applySearchText runs before accept, so the text is posted while the field still holds it.
    connect(apply_, &QPushButton::clicked, this, [this] {
        applySearchText();
        accept();
    });
    // Goes through the overridden reject, which clears the field.
    connect(cancel_, &QPushButton::clicked, this, &SearchTextPrompt::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(message_);
    layout->addWidget(field_);
    layout->addWidget(buttons);
}

void SearchTextPrompt::openFor(const QString& markupTitle) {
    // The title appends " by text" to the markup title, and the message reuses the same markup
    // title.
    const QString title = markupTitle + tr(" by text");
    setWindowTitle(title);
    title_->setText(title);
    message_->setText(tr("Enter the text you want to ") + markupTitle);
    // The field takes focus so typing can start as soon as the dialog opens.
    field_->setFocus();
    open();
}

QString SearchTextPrompt::searchText() const { return field_->text(); }

void SearchTextPrompt::applySearchText() {
    const QString text = field_->text();
    // The text is posted even when it is empty; the field is cleared only after posting.
    center_.post(ToolNotification::markupByText, {{ToolNotification::searchTextKey, text}});
    field_->clear();
}

void SearchTextPrompt::reject() {
    // Cancel, Escape and the window's close all drop what was typed.
    field_->clear();
    QDialog::reject();
}

void SearchTextPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::TitleBarRoom::keep(*this);
}

void SearchTextPrompt::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The title's width can change what the title bar needs, so the rule is reapplied on each
    // retitle.
    if (event->type() == QEvent::WindowTitleChange) platform::TitleBarRoom::keep(*this);
}

}  // namespace lumaveil
