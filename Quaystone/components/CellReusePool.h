#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace quaystone {

// Row and cell widgets by class name: a class's reuse identifier is its own name, so registering
// and dequeuing agree without string constants. A dequeued cell of another class comes back as null.
class CellReusePool {
public:
    template <class T>
    static QString reuseIdentifier() {
        return QString::fromLatin1(T::staticMetaObject.className());
    }

    template <class T>
    void registerCell() {
        registerFactory(reuseIdentifier<T>(), [] { return new T; });
    }
    void registerFactory(const QString& identifier, std::function<QWidget*()> factory) {
        factories_.insert(identifier, std::move(factory));
    }

    // A returned cell, or a new one; null when nothing is registered or the class differs.
    template <class T>
    T* dequeueCell() {
        QWidget* cell = take(reuseIdentifier<T>());
        auto* typed = qobject_cast<T*>(cell);
        if (!typed) delete cell;
        return typed;
    }
    // Hands a cell back for reuse under its class's identifier.
    void enqueue(QWidget* cell) {
        cell->hide();
        free_[QString::fromLatin1(cell->metaObject()->className())].append(cell);
    }

private:
    QWidget* take(const QString& identifier) {
        QList<QWidget*>& free = free_[identifier];
        if (!free.isEmpty()) return free.takeLast();
        const auto factory = factories_.constFind(identifier);
        return factory == factories_.constEnd() ? nullptr : (*factory)();
    }

    QHash<QString, std::function<QWidget*()>> factories_;
    QHash<QString, QList<QWidget*>> free_;
};

}  // namespace quaystone
