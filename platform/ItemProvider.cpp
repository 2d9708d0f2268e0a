/*
 * Answers conformance questions by walking a fixed child-to-parent table of type identifiers.
 * hasItemConformingToTypeIdentifier checks each registered type against the wanted one through
 * conforms.
 */
#include "ItemProvider.h"

#include <array>

namespace platform {

namespace {
struct Parent {
    const char* type;
    const char* parent;
};
// The part of the type tree the loaders meet.
constexpr std::array<Parent, 12> kParents{{
    {"public.utf8-plain-text", "public.plain-text"},
    {"public.plain-text", "public.text"},
    {"public.text", "public.data"},
    {"public.file-url", "public.url"},
    {"public.url", "public.data"},
    {"public.png", "public.image"},
    {"public.jpeg", "public.image"},
    {"public.tiff", "public.image"},
    {"public.heic", "public.image"},
    {"com.compuserve.gif", "public.image"},
    {"org.webmproject.webp", "public.image"},
    {"public.image", "public.data"},
}};

// Linear search of the table. A type that is not listed has no parent, so it conforms only to
// itself.
std::optional<QString> parentOf(const QString& type) {
    for (const Parent& p : kParents) {
        if (type == QLatin1String(p.type)) return QString::fromLatin1(p.parent);
    }
    return std::nullopt;
}
}  // namespace

bool ItemProvider::conforms(const QString& type, const QString& to) {
    std::optional<QString> current = type;
    // The walk stops at a root or after eight steps. For example, public.utf8-plain-text reaches
    // public.data at the fourth check: plain-text, then text, then data.
    for (int depth = 0; current && depth < 8; ++depth) {
        if (*current == to) return true;
        current = parentOf(*current);
    }
    return false;
}

bool ItemProvider::hasItemConformingToTypeIdentifier(const QString& typeIdentifier) const {
    for (const QString& type : registeredTypeIdentifiers()) {
        if (conforms(type, typeIdentifier)) return true;
    }
    return false;
}

}  // namespace platform
