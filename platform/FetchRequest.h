#pragma once

#include "Predicate.h"
#include "SortDescriptor.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {

// What a fetch asks for, whatever type the rows become.
struct FetchRequestBase {
    QString entityName;
    std::optional<Predicate> predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;  // 0: no limit
    int fetchOffset = 0;
};

// A fetch request whose rows become T (T::fromRow); it names T's entity unless told otherwise.
template <class T>
struct FetchRequest : FetchRequestBase {
    FetchRequest() : FetchRequestBase{T::entity().name(), {}, {}, 0, 0} {}
    explicit FetchRequest(QString entityName) : FetchRequestBase{std::move(entityName), {}, {}, 0, 0} {}
};

}  // namespace platform
