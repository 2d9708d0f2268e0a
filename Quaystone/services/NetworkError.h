#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <string>

namespace quaystone {

// A transfer that ended without an HTTP response: the host is unreachable, the connection closed
// early, the timeout ran out, the body was too large. A finished transfer that carried no response
// and no error is the empty domain with code 0.
class NetworkError : public std::exception {
public:
    NetworkError(QString domain, int code, QString message)
        : domain_(std::move(domain)), code_(code), message_(message.toStdString()) {}

    static NetworkError fromReply(QNetworkReply::NetworkError code, const QString& message) {
        return NetworkError(QStringLiteral("QNetworkReply"), int(code), message);
    }
    static NetworkError noResponse() { return NetworkError(QString(), 0, QString()); }

    const QString& domain() const { return domain_; }
    int code() const { return code_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    QString domain_;
    int code_;
    std::string message_;
};

}  // namespace quaystone
