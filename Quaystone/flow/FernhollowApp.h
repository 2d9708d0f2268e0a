#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quaystone {

// One of the maker's apps in the more-apps list.
struct FernhollowApp {
    QString name;
    QString title;
    QString subtitle;
    QString link;     // the app's store page, opened on a click
    QString iconUrl;  // its icon image

    QString id() const { return link; }
    bool operator==(const FernhollowApp&) const = default;

    // The list compiled into the library (a JSON resource), in display order.
    static QList<FernhollowApp> all();
    // A JSON array of objects with the five string fields; an entry lacking one is skipped.
    static QList<FernhollowApp> fromJson(const QByteArray& json);

    // The link as an absolute address; nothing when the text does not form one.
    std::optional<QUrl> linkUrl() const;
    // The icon's address, https only: an icon is fetched from the network unattended.
    std::optional<QUrl> iconAddress() const;

    // Tests: also admit plain http to the loopback address, where the test server listens.
    static void setAdmitsLoopbackHttpForTesting(bool admits);
};

}  // namespace quaystone
