#pragma once

#include "Binding.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace quaystone {

// Pages side by side, each as large as the pager, one shown at a time. A horizontal drag anywhere
// (taken once it has moved 10 px) moves the pages with the finger; on release the end rule picks
// the page and a short animation snaps it into place. The index lives in the caller's binding.
class PagerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
public:
    using Content = std::function<QList<QWidget*>()>;

    // The content is built once, here; the pager owns the pages.
    PagerView(int pageCount, Binding<int> currentIndex, const Content& content, QWidget* parent = nullptr);

    int pageCount() const { return pageCount_; }
    int currentIndex() const { return currentIndex_.get(); }
    // Moves at once: only a drag's end is animated.
    void setCurrentIndex(int index);
    double translation() const { return translation_; }
    const QList<QWidget*>& pages() const { return pages_; }

    static constexpr double minimumDragDistance = 10;
    static constexpr int snapDurationMs = 200;

signals:
    void currentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watch(QObject* object);
    void indexWritten();
    void setTranslation(double translation);
    void layoutPages();
    bool handleMouse(QEvent* event);
    void endDrag(double translation);

    int pageCount_;
    Binding<int> currentIndex_;
    QList<QWidget*> pages_;
    double translation_ = 0;
    int shownIndex_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressGlobal_;
    QVariantAnimation* snap_;
};

}  // namespace quaystone
