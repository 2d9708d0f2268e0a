#pragma once

#include "services/Date.h"

#include <QString>

#include <optional>

namespace quaystone {

// The feed's date form "EEE, dd MMM yyyy HH:mm:ss Z" in en_US_POSIX at GMT, read by ICU without
// leniency. One formatter for the process, made on first use.
class FeedDateFormatter {
public:
    static const FeedDateFormatter& shared();

    // Nothing unless the whole text reads as such a date.
    std::optional<Date> date(const QString& text) const;

    ~FeedDateFormatter();
    FeedDateFormatter(const FeedDateFormatter&) = delete;
    FeedDateFormatter& operator=(const FeedDateFormatter&) = delete;

private:
    FeedDateFormatter();

    struct Impl;
    Impl* impl_;
};

}  // namespace quaystone
