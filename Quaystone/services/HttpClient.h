#pragma once

#include "services/HttpUrlResponse.h"
#include "services/JsonCodec.h"
#include "services/NetworkSession.h"
#include "services/UrlRequest.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quaystone {

// The library's request client: a request described as a plain value, sent through a network session,
// answered with the raw body and response or with a value decoded from JSON. It keeps no state beyond
// its session, so any thread may use it at the same time.
class HttpClient {
public:
    // Any text makes a method and is sent unchanged (the client refuses control characters).
    struct HttpMethod {
        QString rawValue;

        static HttpMethod get() { return {QStringLiteral("GET")}; }
        static HttpMethod post() { return {QStringLiteral("POST")}; }
        static HttpMethod put() { return {QStringLiteral("PUT")}; }
        static HttpMethod patch() { return {QStringLiteral("PATCH")}; }
        static HttpMethod delete_() { return {QStringLiteral("DELETE")}; }
        static HttpMethod head() { return {QStringLiteral("HEAD")}; }

        friend bool operator==(const HttpMethod&, const HttpMethod&) = default;
    };

    struct Request {
        QUrl url;
        // Appended to the address as one more path component.
        std::optional<QString> path;
        // Sent in the map's order (sorted by name), not in the order they were added.
        std::map<QString, QString> parameters;
        HttpMethod method = HttpMethod::get();
        std::map<QString, QString> headers;
        std::optional<QByteArray> body;

        explicit Request(QUrl url) : url(std::move(url)) {}
    };

    struct Response {
        QByteArray data;
        HttpUrlResponse urlResponse;
    };

    class Error : public std::exception {
    public:
        enum Kind { invalidRequest, invalidResponse };

        explicit Error(Kind kind) : kind_(kind) {}
        Kind kind() const { return kind_; }
        const char* what() const noexcept override;
        friend bool operator==(const Error& a, const Error& b) { return a.kind_ == b.kind_; }

    private:
        Kind kind_;
    };

    class Cached;

    // The session comes from whoever builds the client (the app's shared one, a test's loopback one).
    explicit HttpClient(std::shared_ptr<NetworkSession> session);

    const std::shared_ptr<NetworkSession>& session() const { return session_; }

    // Throws Error::invalidRequest when the value gives no valid address, or when the method or a header
    // holds CR, LF or NUL (which would let the data write header lines of its own).
    UrlRequest makeURLRequest(const Request& request) const;

    // Any HTTP status comes back as a Response; only a failed transfer fails the future.
    QFuture<Response> send(const Request& request) const;

    // Sends as `send` does, ignores the status, and decodes the body (by default as JSON with the
    // library's codec); a build, transfer or decoding error fails the future unchanged.
    template <class T>
    QFuture<T> sendDecoding(const Request& request,
                            std::function<T(QByteArrayView)> decode = &decodeJson<T>) const {
        return send(request).then([decode](const Response& response) { return decode(response.data); });
    }

private:
    std::shared_ptr<NetworkSession> session_;
};

}  // namespace quaystone
