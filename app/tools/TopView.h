#pragma once

#include "ConfirmationAlert.h"

#include "editor/StateManager.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace lumaveil {

class DeleteButton;
class IconButton;

// The editor's top bar: settings at the leading edge; while a photo is picked, "Delete" in the middle
// and share at the trailing edge. Share posts "Save" for the tool on screen; a confirmed delete drops
// the photo, its history and its sizes, which takes the home screen back to the tool chooser.
class TopView : public QWidget {
    Q_OBJECT
public:
    static inline const QString deleteTitle = QStringLiteral("Delete this photo?");
    static inline const QString deleteMessage =
        QStringLiteral("This will discard the photo and all edits. This can\u2019t be undone.");

    TopView(StateManager& state, platform::NotificationCenter& center, std::function<void()> onShowSettings,
            std::function<void()> onAddNewPhoto, QWidget* parent = nullptr);

    IconButton* settingsButton() const { return settings_; }
    DeleteButton* deleteButton() const { return delete_; }
    IconButton* shareButton() const { return share_; }
    // The confirmation opened last, until it is gone after closing.
    ConfirmationAlert* deleteAlert() const { return alert_; }
    bool showDeleteConfirm() const { return alert_ && alert_->isVisible(); }

    void deleteCurrentPhoto();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void askToDelete();

    StateManager& state_;
    platform::NotificationCenter& center_;
    std::function<void()> onShowSettings_;
    // Kept for the host; no control of this bar calls it.
    std::function<void()> onAddNewPhoto_;
    IconButton* settings_;
    DeleteButton* delete_;
    QWidget* deleteSpacer_;
    IconButton* share_;
    QPointer<ConfirmationAlert> alert_;
};

}  // namespace lumaveil
