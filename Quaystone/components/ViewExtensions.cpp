/*
 * Static widget helpers for reparenting and ordering children, walking first children, computing
 * scroll offsets, finding rows around an item view's centre, and loading font files.
 */
#include "ViewExtensions.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFontDatabase>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quaystone {

void ViewExtensions::addSubviews(QWidget* parent, const QList<QWidget*>& views) {
    for (QWidget* v : views) {
        v->setParent(parent);
        // Raising each widget in turn leaves the last one frontmost. A reparented widget stays
        // hidden until shown, so it is shown only when the parent is visible.
        v->raise();
        if (parent->isVisible()) v->show();
    }
}

QWidget* ViewExtensions::firstChildWidget(QWidget* view) {
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) return w;
    return nullptr;
}

void ViewExtensions::embed(QWidget* parent, QWidget* child) {
    child->setParent(parent);
    child->show();
}

void ViewExtensions::detachFromParent(QWidget* child) {
    if (!child->parentWidget()) return;
    child->hide();
    child->setParent(nullptr);
}

double ViewExtensions::bottomOffset(double contentHeight, double viewHeight, double bottomInset) {
    const double offset = contentHeight - viewHeight + bottomInset;
    // Example: content 1000, view 600 and inset 20 give 420. Content 300 gives a negative offset
    // and so 0, and a NaN or infinite result is also 0.
    return std::isfinite(offset) ? std::max(0.0, offset) : 0.0;
}

void ViewExtensions::scrollToBottom(QAbstractScrollArea* area) {
    // The scroll range already is content minus view, floored at 0.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

QModelIndex ViewExtensions::centerIndex(const QAbstractItemView* view) {
    return view->indexAt(view->viewport()->rect().center());
}

std::pair<QModelIndex, QModelIndex> ViewExtensions::indexesBesideCenter(const QAbstractItemView* view) {
    const QModelIndex center = centerIndex(view);
    // Without an item at the centre, both results are invalid.
    if (!center.isValid()) return {};
    const auto visible = [view](const QModelIndex& index) {
        return index.isValid() && view->visualRect(index).intersects(view->viewport()->rect())
                   ? index
                   : QModelIndex();
    };
    // A row outside the model gives an invalid sibling, and a row that does not intersect the
    // viewport is reported as invalid too.
    return {visible(center.siblingAtRow(center.row() - 1)), visible(center.siblingAtRow(center.row() + 1))};
}

void ViewExtensions::registerFont(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QFontDatabase::addApplicationFontFromData(file.readAll());
}

}  // namespace quaystone
