/*
 * Wraps a label widget in a clickable row that, on a left-button release inside it, pushes onto
 * the closest NavigationStack among its ancestors. A link holds one of two things: a factory,
 * called on every activation to build a fresh screen, or a QVariant that the stack turns into a
 * screen by the value's type. The four free functions at the end create the visible variants,
 * which have a chevron, and the hidden variants, which do not.
 */
#include "NavigationLink.h"

#include "Color.h"
#include "NavigationStack.h"
#include "SymbolView.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace quaystone {

NavigationLink::NavigationLink(QWidget* label, Factory destination, bool showsChevron, QWidget* parent)
    : QWidget(parent), destination_(std::move(destination)) {
    build(label, showsChevron);
}

NavigationLink::NavigationLink(QWidget* label, QVariant value, bool showsChevron, QWidget* parent)
    : QWidget(parent), value_(std::move(value)) {
    build(label, showsChevron);
}

void NavigationLink::build(QWidget* label, bool showsChevron) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label, 1);
    if (showsChevron) {
        chevron_ = new SymbolView(QStringLiteral("chevron.right"), 13, Color::tertiaryLabel(), this);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
    setCursor(Qt::PointingHandCursor);
}

void NavigationLink::setChevronColor(const Color& color) {
    // On a hidden link chevron_ is null and qobject_cast gives null, so the call does nothing.
    if (auto* symbol = qobject_cast<SymbolView*>(chevron_)) symbol->setColor(color);
}

void NavigationLink::activate() {
    NavigationStack* stack = NavigationStack::nearest(this);
    if (!stack) return;
    // A non-empty factory takes precedence over the value. With neither set, or with no stack
    // above the link, activation does nothing.
    if (destination_)
        stack->push(destination_());
    else if (value_.isValid())
        stack->pushValue(value_);
}

void NavigationLink::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that is still inside the row counts, so pressing and then dragging off the
    // row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    QWidget::mouseReleaseEvent(event);
}

QWidget* navigationLink(QWidget* view, NavigationLink::Factory destination) {
    return new NavigationLink(view, std::move(destination), true);
}

QWidget* navigationValueLink(QWidget* view, const QVariant& value) {
    return new NavigationLink(view, value, true);
}

QWidget* hiddenNavigationLink(QWidget* view, NavigationLink::Factory destination) {
    return new NavigationLink(view, std::move(destination), false);
}

QWidget* hiddenNavigationValueLink(QWidget* view, const QVariant& value) {
    return new NavigationLink(view, value, false);
}

}  // namespace quaystone
