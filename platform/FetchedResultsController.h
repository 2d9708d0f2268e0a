#pragma once

#include "FetchRequest.h"
#include "ObjectContext.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace platform {

template <class T>
class FetchedResultsController;

template <class T>
class FetchedResultsControllerDelegate {
public:
    virtual ~FetchedResultsControllerDelegate() = default;
    virtual void controllerDidChangeContent(FetchedResultsController<T>& controller) = 0;
};

// The rows of one fetch request, kept current: after every save of its context it fetches again and,
// when its results changed, tells its delegate. Its delegate is not owned. Use it on the context's queue.
template <class T>
class FetchedResultsController {
public:
    FetchedResultsController(FetchRequest<T> request, ObjectContext* context, QString sectionNameKeyPath = {},
                             QString cacheName = {})
        : request_(std::move(request)), context_(context) {
        Q_UNUSED(sectionNameKeyPath);
        Q_UNUSED(cacheName);
        if (context) {
            connection_ = QObject::connect(
                context, &ObjectContext::objectsDidChange, context, [this] { contextDidChange(); },
                Qt::DirectConnection);
        }
    }
    ~FetchedResultsController() { QObject::disconnect(connection_); }
    FetchedResultsController(const FetchedResultsController&) = delete;
    FetchedResultsController& operator=(const FetchedResultsController&) = delete;

    FetchRequest<T>& fetchRequest() { return request_; }
    ObjectContext* managedObjectContext() const { return context_.data(); }
    void setDelegate(FetchedResultsControllerDelegate<T>* delegate) { delegate_ = delegate; }

    // False when the fetch fails; the previous results stay.
    bool performFetch() {
        if (!context_) return false;
        auto rows = context_->execute(request_);
        if (!rows) return false;
        rows_ = std::move(*rows);
        QList<T> objects;
        objects.reserve(rows_->size());
        for (const ManagedRow& row : std::as_const(*rows_)) objects.append(T::fromRow(row));
        fetchedObjects_ = std::move(objects);
        return true;
    }
    // Nothing until the first successful fetch.
    const std::optional<QList<T>>& fetchedObjects() const { return fetchedObjects_; }

private:
    void contextDidChange() {
        if (!delegate_ || !rows_) return;
        const auto before = rows_;
        if (!performFetch() || rows_ == before) return;
        delegate_->controllerDidChangeContent(*this);
    }

    FetchRequest<T> request_;
    QPointer<ObjectContext> context_;
    FetchedResultsControllerDelegate<T>* delegate_ = nullptr;
    std::optional<QList<ManagedRow>> rows_;
    std::optional<QList<T>> fetchedObjects_;
    QMetaObject::Connection connection_;
};

}  // namespace platform
