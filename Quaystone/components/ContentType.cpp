/*
 * Builds a ContentType from a fixed table of known identifiers, splitting the matching entry's
 * space-separated MIME types and suffixes into lists.
 */
#include "ContentType.h"

#include <array>

namespace quaystone {

namespace {
struct Entry {
    const char* identifier;
    const char* mimeTypes;
    const char* suffixes;
};
// An empty suffix string becomes an empty list once split with SkipEmptyParts.
// DocumentPicker::nameFilters reads that as "any file".
constexpr std::array<Entry, 12> kTypes{{
    {"public.data", "application/octet-stream", ""},
    {"public.item", "application/octet-stream", ""},
    {"public.content", "application/octet-stream", ""},
    {"public.text", "text/plain", "txt"},
    {"public.plain-text", "text/plain", "txt"},
    {"public.utf8-plain-text", "text/plain", "txt"},
    {"public.url", "text/uri-list", ""},
    {"public.file-url", "text/uri-list", ""},
    {"public.image", "image/png image/jpeg image/heic image/gif image/webp image/bmp image/tiff",
     "png jpg jpeg heic gif webp bmp tif tiff"},
    {"public.png", "image/png", "png"},
    {"public.jpeg", "image/jpeg", "jpg jpeg"},
    {"com.adobe.pdf", "application/pdf", "pdf"},
}};
}  // namespace

std::optional<ContentType> ContentType::fromIdentifier(const QString& identifier) {
    for (const Entry& e : kTypes) {
        // The match is exact and case-sensitive. An identifier with no entry gives nullopt.
        if (identifier != QLatin1String(e.identifier)) continue;
        return ContentType{identifier,
                           QString::fromLatin1(e.mimeTypes).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                           QString::fromLatin1(e.suffixes).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
    }
    return std::nullopt;
}

}  // namespace quaystone
