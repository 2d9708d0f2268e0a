#pragma once

#include "services/PlatformError.h"

#include <QNetworkReply>
#include <QString>

#include <string>

namespace quaystone {

// A transfer that ended without an HTTP response: the host is unreachable, the connection closed
// early, the timeout ran out, the body was over the size limit, the request outlived its deadline. The
// domain is "QNetworkReply" and the code Qt's error number; the message is Qt's, or ours for the two
// limits the session sets itself, which reason() tells apart.
class NetworkError : public PlatformError {
public:
    enum class Reason { transfer, bodyTooLarge, deadlineExceeded };

    NetworkError(QNetworkReply::NetworkError code, const QString& message, Reason reason = Reason::transfer)
        : PlatformError(QStringLiteral("QNetworkReply"), int(code)), message_(message.toStdString()), reason_(reason) {}

    static NetworkError bodyTooLarge(qint64 limit) {
        return NetworkError(QNetworkReply::UnknownContentError,
                            QStringLiteral("response body over the size limit of %1 bytes").arg(limit),
                            Reason::bodyTooLarge);
    }
    static NetworkError deadlineExceeded(double seconds) {
        return NetworkError(QNetworkReply::TimeoutError,
                            QStringLiteral("request not finished within its deadline of %1 s").arg(seconds),
                            Reason::deadlineExceeded);
    }

    QNetworkReply::NetworkError networkError() const { return QNetworkReply::NetworkError(code()); }
    Reason reason() const { return reason_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    Reason reason_;
};

}  // namespace quaystone
