#include "services/FeedDateFormatter.h"

#include <unicode/udat.h>

#include <mutex>

namespace quaystone {

struct FeedDateFormatter::Impl {
    UDateFormat* format = nullptr;
    // ICU formatters keep a working calendar, so one parse at a time.
    std::mutex mutex;
};

FeedDateFormatter::FeedDateFormatter() : impl_(new Impl) {
    static const char16_t pattern[] = u"EEE, dd MMM yyyy HH:mm:ss Z";
    static const char16_t zone[] = u"GMT";
    UErrorCode status = U_ZERO_ERROR;
    impl_->format = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US_POSIX", reinterpret_cast<const UChar*>(zone),
                              -1, reinterpret_cast<const UChar*>(pattern), -1, &status);
    if (U_FAILURE(status)) {
        udat_close(impl_->format);
        impl_->format = nullptr;
        return;
    }
    udat_setLenient(impl_->format, false);
}

FeedDateFormatter::~FeedDateFormatter() {
    if (impl_->format) udat_close(impl_->format);
    delete impl_;
}

const FeedDateFormatter& FeedDateFormatter::shared() {
    static const FeedDateFormatter formatter;
    return formatter;
}

std::optional<Date> FeedDateFormatter::date(const QString& text) const {
    if (!impl_->format || text.isEmpty()) return std::nullopt;
    const std::lock_guard lock(impl_->mutex);
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    const UDate millis = udat_parse(impl_->format, reinterpret_cast<const UChar*>(text.utf16()),
                                    int32_t(text.size()), &position, &status);
    // A prefix that happens to read as a date is not the date of the whole text.
    if (U_FAILURE(status) || position != text.size()) return std::nullopt;
    return Date::fromTimeIntervalSince1970(millis / 1000.0);
}

}  // namespace quaystone
