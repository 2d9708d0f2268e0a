#pragma once

#include "ObservableObject.h"

#include <memory>

namespace quaystone {

// Lets a view observe a model that may be absent: forwards the wrapped object's will-change
// announcements as its own. Qt drops the connection when the wrapper dies, so a released wrapper
// forwards nothing and leaves the object alone.
template <class T>
class OptionalObservableObject : public ObservableObject {
public:
    explicit OptionalObservableObject(std::shared_ptr<T> object) : object_(std::move(object)) {
        if (object_)
            connect(object_.get(), &ObservableObject::objectWillChange, this,
                    &ObservableObject::objectWillChange);
    }

    T* object() const { return object_.get(); }

private:
    std::shared_ptr<T> object_;
};

}  // namespace quaystone
