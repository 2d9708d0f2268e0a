#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quaystone {

// Keeps a view on another view's rectangle, each edge moved inwards by its inset, whenever the other
// view moves, resizes or is shown. Widgets have no constraints, so a filter on the other view does it;
// it lives as long as the pinned view, and stops when either view is gone.
class EdgePin : public QObject {
public:
    EdgePin(QWidget* view, QWidget* other, QMarginsF insets);

    // Places the view now.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> other_;
    QMarginsF insets_;
};

// insets: left, top, right, bottom, moving each edge inwards.
EdgePin* pinEdges(QWidget* view, QWidget* other, qreal inset);
EdgePin* pinEdges(QWidget* view, QWidget* other, QMarginsF insets);

}  // namespace quaystone
