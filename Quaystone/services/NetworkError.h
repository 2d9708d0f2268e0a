#pragma once

#include "services/PlatformError.h"

#include <QNetworkReply>
#include <QString>

#include <string>

namespace quaystone {

// A transfer that ended without an HTTP response: the host is unreachable, the connection closed
// early, the timeout ran out, the body was over the size limit. The domain is "QNetworkReply" and the
// code Qt's error number; the message is Qt's.
class NetworkError : public PlatformError {
public:
    NetworkError(QNetworkReply::NetworkError code, const QString& message)
        : PlatformError(QStringLiteral("QNetworkReply"), int(code)), message_(message.toStdString()) {}

    QNetworkReply::NetworkError networkError() const { return QNetworkReply::NetworkError(code()); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace quaystone
