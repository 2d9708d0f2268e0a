#pragma once

#include "platform/FetchRequest.h"
#include "platform/FetchedResultsController.h"
#include "platform/ObjectContext.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quaystone {

// Hands the current objects of one fetch to onUpdate after every fetch and every change of the
// results. onUpdate always runs later, inside the context's asynchronous perform, never from the call
// that fetched; a failed fetch calls nothing.
template <class T>
class FRCHandler : public QObject, private platform::FetchedResultsControllerDelegate<T> {
public:
    std::function<void(const QList<T>&)> onUpdate;
    std::unique_ptr<platform::FetchedResultsController<T>> frc;

    FRCHandler() = default;

    // A second call with the same context keeps the controller and its request; change the request
    // with updateFetchRequest. Another context replaces the controller.
    void configureFetch(platform::ObjectContext* context, const platform::FetchRequest<T>& request) {
        if (!frc || frc->managedObjectContext() != context) {
            auto controller = std::make_unique<platform::FetchedResultsController<T>>(request, context);
            controller->setDelegate(this);
            frc = std::move(controller);
        }
        refetch();
    }

    void refetch() {
        if (!frc) return;
        if (!frc->performFetch()) return;
        deliverObjects(frc->fetchedObjects().value_or(QList<T>{}));
    }

    // Takes the predicate, sort, limit and offset of the request, nothing else of it.
    void updateFetchRequest(const platform::FetchRequest<T>& request) {
        if (frc) {
            auto& own = frc->fetchRequest();
            own.predicate = request.predicate;
            own.sortDescriptors = request.sortDescriptors;
            own.fetchLimit = request.fetchLimit;
            own.fetchOffset = request.fetchOffset;
        }
        refetch();
    }

private:
    void controllerDidChangeContent(platform::FetchedResultsController<T>& controller) override {
        const auto& objects = controller.fetchedObjects();
        if (!objects) return;
        deliverObjects(*objects);
    }

    void deliverObjects(QList<T> objects) {
        if (!frc) return;
        platform::ObjectContext* context = frc->managedObjectContext();
        if (!context) return;
        context->perform([handler = QPointer<FRCHandler>(this), objects = std::move(objects)] {
            if (handler && handler->onUpdate) handler->onUpdate(objects);
        });
    }
};

}  // namespace quaystone
