#pragma once

#include "Hub.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quaystone {

// The library's configuration: records the host app fills in code at start-up. Each is made with
// its defaults on first access and read afresh on every use, so later writes take effect.
// Written on the main thread before any library screen shows; no lock after the first access.
class Config {
public:
    struct App {
        QString name;
        QString id;  // the store identifier, pasted verbatim into writeReviewUrl: "id" followed by digits
        std::optional<QUrl> websiteUrl;
        std::optional<QUrl> twitterUrl;
        std::optional<QUrl> documentationUrl;
        std::optional<QUrl> termsUrl;
        std::optional<QUrl> privacyPolicyUrl;
        QString appIcon = QStringLiteral("ProIcon");
    };

    struct Onboard {
        struct Intro {
            QString tagline;
        };
        struct Page {
            QString imageName;
            QString title;
            QString subtitle;

            QString id() const { return title + subtitle; }
            bool operator==(const Page&) const = default;
        };
        Intro intro;
        QList<Page> pages;
    };

    struct Review {
        qint64 actionCount = 5;
        qint64 sinceDayCount = 3;
    };

    struct SparkleConfig {
        std::optional<QUrl> feedUrl;
    };

    struct Testimonial {
        QString author;
        QString icon;  // below "Memoji/" in the library's resources
        QString title;
        QString text;

        QString id() const { return title; }
    };

    static App& app();
    static Onboard& onboard();
    static Review& review();
    static SparkleConfig& sparkle();
    static Hub& hub();
    static QList<Testimonial>& testimonials();

    // The site of the write-review pages: writeReviewUrl takes its scheme and host (and port), not its
    // path. No store program runs on a desktop, so the host app names a site a browser opens. Absent by
    // default, and then there is no write-review address.
    static std::optional<QUrl>& reviewSite();

    // The write-review page for app().id, built afresh at each call: the review site, "/app/", the id and
    // "?action=write-review". Nothing without a review site, or when the id is anything but letters and
    // digits: it goes into the address as it is, where "?", "/", "#" or "%" would change where it leads.
    static std::optional<QUrl> writeReviewUrl();
};

size_t qHash(const Config::Onboard::Page& page, size_t seed = 0);

}  // namespace quaystone
