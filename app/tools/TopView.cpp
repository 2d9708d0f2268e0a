/*
 * Builds the editor's top bar as a single row: settings, an expanding space, the delete button, a
 * second space, then share. Delete, its space and share are shown only while StateManager has a
 * selected image. Share posts the save notification through the notification centre. Delete first
 * asks through a confirmation alert; once confirmed, it closes the document and zeroes the stored
 * image height.
 */
#include "TopView.h"

#include "DeleteButton.h"
#include "IconButton.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

#include <QHBoxLayout>
#include <QPainter>

namespace lumaveil {

namespace {
// A plain widget instead of a layout stretch, so it can be hidden and shown like a button.
QWidget* flexibleSpace(QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}
}  // namespace

TopView::TopView(StateManager& state, platform::NotificationCenter& center,
                 std::function<void()> onShowSettings, std::function<void()> onAddNewPhoto, QWidget* parent)
    : QWidget(parent),
      state_(state),
      center_(center),
      onShowSettings_(std::move(onShowSettings)),
      onAddNewPhoto_(std::move(onAddNewPhoto)),
      settings_(new IconButton(QStringLiteral("ic-settings"), 22, Qt::white, this)),
      delete_(new DeleteButton(this)),
      share_(new IconButton(QStringLiteral("ic-share"), 22, Qt::white, this)) {
    settings_->setObjectName(QStringLiteral("settingsButton"));
    settings_->setTitle(tr("Settings"));
    settings_->setToolTip(tr("Settings (Escape closes them)"));
    share_->setTitle(tr("Share"));
    share_->setToolTip(tr("Share (Ctrl+S)"));
    delete_->setObjectName(QStringLiteral("deleteButton"));
    share_->setObjectName(QStringLiteral("shareButton"));

    auto* row = new QHBoxLayout(this);
    // The 6 pt above stands in for the status bar the colour runs under on a phone.
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(0);
    row->addWidget(settings_, 0, Qt::AlignVCenter);
    row->addWidget(flexibleSpace(this));
    row->addWidget(delete_, 0, Qt::AlignVCenter);
    // Kept so refresh can hide it together with delete. With no photo, one space remains after
    // settings; with a photo, delete sits between two expanding spaces.
    deleteSpacer_ = flexibleSpace(this);
    row->addWidget(deleteSpacer_);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(12);
    trailing->addWidget(share_);
    row->addLayout(trailing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Each button gives a soft haptic before acting; an empty settings callback only gives the
    // haptic.
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        Haptics::shared().impact(platform::ImpactStyle::Soft);
        if (onShowSettings_) onShowSettings_();
    });
    connect(delete_, &QAbstractButton::clicked, this, &TopView::askToDelete);
    connect(share_, &QAbstractButton::clicked, this, [this] {
        Haptics::shared().impact(platform::ImpactStyle::Soft);
        center_.post(ToolNotification::save);
    });
    // refresh runs now for the initial state and again on every change of the selected image.
    connect(&state_, &StateManager::selectedImageChanged, this, &TopView::refresh);
    refresh();
}

void TopView::refresh() {
    const bool picked = !state_.selectedImage().isNull();
    delete_->setVisible(picked);
    deleteSpacer_->setVisible(picked);
    share_->setVisible(picked);
}

void TopView::askToDelete() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    // While an alert is on screen no second one opens; a closed alert is replaced by a new one.
    if (showDeleteConfirm()) return;
    // The alert is parented to the window, so it can confirm after this bar is gone; the QPointer
    // turns that case into a no-op.
    alert_ = new ConfirmationAlert(window(), deleteTitle, deleteMessage, tr("Delete"), [self = QPointer<TopView>(this)] {
        if (self) self->deleteCurrentPhoto();
    });
    alert_->open();
}

void TopView::deleteCurrentPhoto() {
    state_.document().open(QImage());  // closes it: no picture, no history
    state_.setImageHeight(0);
    Haptics::shared().impact(platform::ImpactStyle::Soft);
}

void TopView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the whole rect, margins included, so the colour also runs under the 6 pt top margin.
    p.fillRect(rect(), AssetColors::secondary().toQColor());
}

}  // namespace lumaveil
