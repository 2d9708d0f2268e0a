/*
 * Keeps an edited text and a debounced copy. `setText` and construction both feed `receive`, which
 * drops a value equal to the last one received and otherwise schedules `deliver`.
 */
#include "services/DebounceObject.h"

namespace quaystone {

DebounceObject::DebounceObject(double delay, QObject* parent) : QObject(parent), debouncer_(delay, this) {
    // The text's publisher sends its current value first.
    receive(text_);
}

void DebounceObject::setText(const QString& text) {
    emit aboutToChange();
    text_ = text;
    emit textChanged(text_);
    receive(text_);
}

void DebounceObject::receive(const QString& value) {
    // The first value always passes, even "".
    if (receivedAny_ && value == lastReceived_) return;
    receivedAny_ = true;
    lastReceived_ = value;
    debouncer_.debounce([this, value] { deliver(value); });
}

void DebounceObject::deliver(const QString& value) {
    emit aboutToChange();
    debouncedText_ = value;
    emit debouncedTextChanged(debouncedText_);
}

}  // namespace quaystone
