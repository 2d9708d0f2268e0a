#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QAbstractItemView;
class QAbstractScrollArea;

namespace quaystone {

class ViewExtensions {
public:
    ViewExtensions() = delete;

    // Adds each as a child in list order, so the last is frontmost.
    static void addSubviews(QWidget* parent, const QList<QWidget*>& views);

    // Follows only the first child widget of each level, never its siblings.
    template <class T>
    static T* firstSubview(QWidget* view, const std::function<bool(T*)>& predicate) {
        QWidget* first = firstChildWidget(view);
        if (!first) return nullptr;
        if (auto* match = qobject_cast<T*>(first); match && predicate(match)) return match;
        return firstSubview<T>(first, predicate);
    }
    static QWidget* firstChildWidget(QWidget* view);

    // Hands a child screen to a parent: reparented and shown inside it.
    static void embed(QWidget* parent, QWidget* child);
    // Takes the widget out of its parent; the caller owns it afterwards. No parent: nothing happens.
    static void detachFromParent(QWidget* child);

    // Bottom of the content, never above the top, so short content stays where it is.
    static double bottomOffset(double contentHeight, double viewHeight, double bottomInset);
    static void scrollToBottom(QAbstractScrollArea* area);

    // The item under the view's centre, and its visible neighbours before and after it.
    static QModelIndex centerIndex(const QAbstractItemView* view);
    static std::pair<QModelIndex, QModelIndex> indexesBesideCenter(const QAbstractItemView* view);

    // Registers a font file for this process; every failure is silent.
    static void registerFont(const QString& path);
};

}  // namespace quaystone
