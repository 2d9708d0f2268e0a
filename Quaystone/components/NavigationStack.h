#pragma once

#include <QHash>
#include <QStackedWidget>
#include <QVariant>

#include <functional>

namespace quaystone {

// A stack of screens. Links push onto the nearest stack above them; value links find their
// destination by the value's type, as registered here.
class NavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    using Destination = std::function<QWidget*(const QVariant& value)>;

    explicit NavigationStack(QWidget* root, QWidget* parent = nullptr);

    void push(QWidget* screen);
    void pushValue(const QVariant& value);
    // Back one screen; the root stays.
    void pop();
    void setDestination(QMetaType type, Destination destination);

    static NavigationStack* nearest(const QWidget* widget);

signals:
    void pushed(QWidget* screen);

private:
    QHash<int, Destination> destinations_;
};

}  // namespace quaystone
