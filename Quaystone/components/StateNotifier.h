#pragma once

#include <QObject>

namespace quaystone {

// The change signal of a State's storage. A template can't carry signals, so every State<T> shares
// this one base; bound widgets refresh on it.
class StateNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

}  // namespace quaystone
