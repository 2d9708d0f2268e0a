#pragma once

#include "services/Debouncer.h"

#include <QObject>
#include <QString>

namespace quaystone {

// A text that the user edits and a debounced copy that follows once the text has stayed unchanged
// for the delay, for search fields and the like. Every assignment announces itself first through
// aboutToChange(). The initial empty text goes through the same road, so `debouncedText` is
// assigned "" once, a delay after construction. A consecutive duplicate is dropped without
// restarting the wait; a value still waiting is lost when the object dies.
class DebounceObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString debouncedText READ debouncedText NOTIFY debouncedTextChanged)

public:
    explicit DebounceObject(double delay, QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString debouncedText() const { return debouncedText_; }

signals:
    void aboutToChange();
    void textChanged(const QString& text);
    // Also when the settled value equals the one before.
    void debouncedTextChanged(const QString& debouncedText);

private:
    void receive(const QString& value);
    void deliver(const QString& value);

    QString text_;
    QString debouncedText_;
    // The last value that reached the debounce, for dropping consecutive duplicates.
    QString lastReceived_;
    bool receivedAny_ = false;
    // Runs on this object's own queue, so a pending value dies with the object.
    Debouncer debouncer_;
};

}  // namespace quaystone
