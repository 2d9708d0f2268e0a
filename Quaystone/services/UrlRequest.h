#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

namespace quaystone {

// A request ready for the network session: what the client builds from its request value and what the
// log and curl renderings read.
struct UrlRequest {
    QUrl url;
    // Sent unchanged; empty means none (the session then sends GET).
    QString httpMethod;
    std::map<QString, QString> headers;
    std::optional<QByteArray> httpBody;
    // Inactivity timeout of the transfer, in seconds.
    double timeoutInterval = 60.0;

    // A command line for the curl tool. Every piece of request data sits inside single quotes with its
    // own quotes escaped, so pasting the line never runs anything the data holds.
    QString curlCommand(bool pretty = false) const;
};

}  // namespace quaystone
