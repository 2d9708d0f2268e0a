#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace quaystone {

// The head of an HTTP response as received: status, header fields in the order they came, and the
// address that answered (after redirects).
struct HttpUrlResponse {
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first value of a header field, by case-insensitive name.
    QByteArray header(QByteArrayView name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

}  // namespace quaystone
