#pragma once

#include <QObject>

namespace quaystone {

// A model object that announces a change before it happens. Listeners only schedule work (such as
// update()); the new value is not there yet when the signal fires.
class ObservableObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void sendWillChange() { emit objectWillChange(); }

signals:
    void objectWillChange();
};

}  // namespace quaystone
