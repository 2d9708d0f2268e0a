#include "TileStrip.h"

#include <QEvent>

namespace lumaveil {
namespace {

// Keeps a scroller exactly as high as its row of tiles, as tiles grow (a thumbnail arrives) or shrink.
class ContentHeight : public QObject {
public:
    static constexpr const char* name = "contentHeight";

    explicit ContentHeight(QScrollArea* area) : QObject(area), area_(area) {
        setObjectName(QString::fromLatin1(name));
        area->widget()->installEventFilter(this);
        fit();
    }

    void fit() { area_->setFixedHeight(area_->widget()->sizeHint().height()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Resize) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* area_;
};

}  // namespace

void followContentHeight(QScrollArea* area) {
    if (!area || !area->widget()) return;
    // Found by name: the follower has no meta-object of its own to cast by.
    if (auto* follower = area->findChild<QObject*>(QString::fromLatin1(ContentHeight::name), Qt::FindDirectChildrenOnly))
        static_cast<ContentHeight*>(follower)->fit();
    else new ContentHeight(area);
}

}  // namespace lumaveil
