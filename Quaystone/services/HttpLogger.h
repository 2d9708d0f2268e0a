#pragma once

#include "services/HttpUrlResponse.h"
#include "services/UrlRequest.h"

#include <QByteArray>
#include <QString>

namespace quaystone {

// Short log texts of HTTP traffic. They print header fields and bodies as they are, Authorization and
// cookies included: keep them out of logs that leave the machine.
class HttpLogger {
public:
    // "→ METHOD address", one line per header field, then the body when it is UTF-8.
    QString requestDescription(const UrlRequest& request) const;
    // "← status phrase", one line per header field, then the body when it is UTF-8.
    QString responseDescription(const HttpUrlResponse& response, const QByteArray& data) const;

    // The reason phrase of a status code, translated; codes we don't list get the phrase of their class.
    static QString localizedStatusPhrase(int statusCode);
};

}  // namespace quaystone
