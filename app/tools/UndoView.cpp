/*
 * An undo icon button whose tint and count badge follow StateManager's imagesCount, and whose
 * click posts the undo notification. The badge is a label placed in the button's parent when there
 * is one. For that reason the event override re-parents, repositions and re-shows the badge on
 * parent changes, moves, resizes, shows and hides.
 */
#include "UndoView.h"

#include "editor/AssetColors.h"
#include "editor/Haptics.h"
#include "tools/ToolCommands.h"

#include "components/Color.h"
#include "components/TextStyle.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace lumaveil {

UndoView::UndoView(StateManager& state, platform::NotificationCenter& center, QWidget* parent)
    : IconButton(QStringLiteral("ic-undo"), 18, AssetColors::barSecondaryForeground(), parent),
      state_(state),
      center_(center) {
    setTitle(tr("Undo"));
    setToolTip(tr("Undo (Ctrl+Z)"));
    // Placed in the parent when one is given, so the overhanging corner is not clipped by the
    // button.
    badge_ = new QLabel(parent ? parent : this);
    badge_->setObjectName(QStringLiteral("undoBadge"));
    badge_->setTextFormat(Qt::PlainText);
    badge_->setAlignment(Qt::AlignCenter);
    QFont font = quaystone::font(quaystone::TextStyle::caption2);
    font.setWeight(QFont::DemiBold);
    badge_->setFont(font);
    // Clicks on the badge pass through to whatever lies beneath it.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, &UndoView::undo);
    connect(&state_, &StateManager::imagesCountChanged, this, &UndoView::refresh);
    refresh();
}

UndoView::~UndoView() {
    // A badge owned by the button is freed with it; one held by the parent would outlive the
    // button, so it is deleted here.
    if (badge_ && badge_->parent() != this) delete badge_;
}

void UndoView::refresh() {
    const int count = state_.imagesCount();
    setTint(count < 2 ? AssetColors::barSecondaryForeground() : QColor(Qt::white));
    if (!badge_) return;
    // Example: imagesCount 3 gives "2". The text is set even while hidden, so the size is already
    // right when the badge shows.
    badge_->setText(QString::number(count - 1));
    placeBadge();
    // Also checks isVisible, so a hidden button never shows its badge.
    badge_->setVisible(count >= 2 && isVisible());
}

void UndoView::placeBadge() {
    if (!badge_) return;
    // A circle around the text, padded 4 pt, its corner on the button's top-right corner moved 2 pt
    // right and 2 pt up.
    const QSize text = badge_->fontMetrics().size(Qt::TextSingleLine, badge_->text());
    // A square of the longer text side plus 4 pt on each side, with radius side/2 so it draws as a
    // circle. Example: text 7×12 gives side 20 and radius 10.
    const int side = std::max(text.width(), text.height()) + 8;
    badge_->setFixedSize(side, side);
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
                              .arg(quaystone::Color::systemYellow().toQColor().name(),
                                   AssetColors::secondary().toQColor().name())
                              .arg(side / 2));
    // Example: width 30 and side 20 give (12, -2), so the badge spans x 12–32, which is 2 pt past
    // the right edge, and starts 2 pt above the top.
    QPoint corner = QPoint(width() - side + 2, -2);
    // Mapped into the parent's coordinates when the badge lives there.
    if (badge_->parentWidget() != this) corner = mapTo(badge_->parentWidget(), corner);
    badge_->move(corner);
    badge_->raise();
}

bool UndoView::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::ParentChange:
            // Hang the badge in the new parent, where the corner overhang is not clipped.
            if (badge_ && parentWidget()) badge_->setParent(parentWidget());
            refresh();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The badge is not a child of the button, so it does not move with it and is
            // repositioned by hand.
            placeBadge();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // On Hide the type test is false, so the badge always hides with the button.
            if (badge_) badge_->setVisible(state_.imagesCount() >= 2 && e->type() == QEvent::Show);
            break;
        default:
            break;
    }
    return IconButton::event(e);
}

void UndoView::undo() {
    Haptics::shared().impact(platform::ImpactStyle::Soft);
    center_.post(ToolNotification::undo);
}

}  // namespace lumaveil
