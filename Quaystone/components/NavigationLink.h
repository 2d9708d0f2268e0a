#pragma once

#include "Color.h"

#include <QVariant>
#include <QWidget>

#include <functional>

namespace quaystone {

// A clickable row around a label view that pushes onto the nearest NavigationStack: either a
// screen made on click, or a value the stack resolves. Visible links show a chevron; hidden links
// (the list-row idiom) are the same row without it.
class NavigationLink : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    NavigationLink(QWidget* label, Factory destination, bool showsChevron = true, QWidget* parent = nullptr);
    NavigationLink(QWidget* label, QVariant value, bool showsChevron = true, QWidget* parent = nullptr);

    bool showsChevron() const { return chevron_ != nullptr; }
    // The chevron's colour, for rows whose background the default does not read on.
    void setChevronColor(const Color& color);
    void activate();

protected:
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    void build(QWidget* label, bool showsChevron);

    Factory destination_;
    QVariant value_;
    QWidget* chevron_ = nullptr;
};

QWidget* navigationLink(QWidget* view, NavigationLink::Factory destination);
QWidget* navigationValueLink(QWidget* view, const QVariant& value);
QWidget* hiddenNavigationLink(QWidget* view, NavigationLink::Factory destination);
QWidget* hiddenNavigationValueLink(QWidget* view, const QVariant& value);

}  // namespace quaystone
