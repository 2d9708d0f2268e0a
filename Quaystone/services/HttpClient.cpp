/*
 * Turns a plain request value into a transport request and sends it through the client's network
 * session. makeURLRequest checks the method and headers for line breaks, appends the optional path
 * component, encodes the parameters into the query and copies the rest. send runs it and turns a
 * thrown build error into a failed future, so callers see every failure through the future. The
 * helpers in the anonymous namespace keep no state.
 */
#include "services/HttpClient.h"

#include "services/Futures.h"

#include <QStringList>

namespace quaystone {

namespace {

// Searches the whole text, not just its ends, so a break in the middle of a value is caught as
// well.
bool holdsControlBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// The method is checked with the headers because it is written on the request line; names and
// values are both checked, the body is not.
bool headersAreSafe(const HttpClient::Request& request) {
    if (holdsControlBreak(request.method.rawValue)) return false;
    for (const auto& [name, value] : request.headers)
        if (holdsControlBreak(name) || holdsControlBreak(value)) return false;
    return true;
}

// The component is percent-encoded except for "/", so "a b/c" on path "/api" gives "/api/a%20b/c";
// the path is read fully encoded so its existing escapes stay as they are, and a slash is added
// only when missing.
QUrl appendingPathComponent(QUrl url, const QString& component) {
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    path += QString::fromLatin1(QUrl::toPercentEncoding(component, "/"));
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

// Every name and value fully percent-encoded: QUrlQuery would leave "+" as is, and servers read it as a
// space.
QString encodedQuery(const std::map<QString, QString>& parameters) {
    // Names come in map order, so {"q": "a+b", "n": "1"} gives "n=1&q=a%2Bb".
    QStringList items;
    for (const auto& [name, value] : parameters)
        items << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    // Empty but not null: a null text would remove the query instead of leaving an empty one.
    return items.isEmpty() ? QStringLiteral("") : items.join(QLatin1Char('&'));
}

}  // namespace

const char* HttpClient::Error::what() const noexcept {
    return kind_ == invalidRequest ? "HttpClient: invalid request" : "HttpClient: invalid response";
}

HttpClient::HttpClient(std::shared_ptr<NetworkSession> session) : session_(std::move(session)) {}

UrlRequest HttpClient::makeURLRequest(const Request& request) const {
    // Checked before the address is built, so a bad header fails even when the address is fine.
    if (!headersAreSafe(request)) throw Error(Error::invalidRequest);
    QUrl url = request.path ? appendingPathComponent(request.url, *request.path) : request.url;
    // An empty address is refused as well as an invalid one.
    if (!url.isValid() || url.isEmpty()) throw Error(Error::invalidRequest);
    // Always set, so an empty parameter list still gives an (empty) query.
    url.setQuery(encodedQuery(request.parameters), QUrl::StrictMode);
    // Checked again because setting the query in strict mode can leave the address invalid.
    if (!url.isValid()) throw Error(Error::invalidRequest);

    UrlRequest result;
    result.url = url;
    // A fixed 60 s; the request value has no timeout of its own.
    result.timeoutInterval = 60.0;
    result.httpMethod = request.method.rawValue;
    result.headers = request.headers;
    result.httpBody = request.body;
    return result;
}

QFuture<HttpClient::Response> HttpClient::send(const Request& request) const {
    UrlRequest urlRequest;
    try {
        urlRequest = makeURLRequest(request);
    } catch (...) {
        // The build error is handed over as the future's failure, so send itself never throws.
        return failedFuture<Response>(std::current_exception());
    }
    // The status is not looked at; any received response is wrapped with its body.
    return session_->asyncData(urlRequest).then([](const NetworkSession::DataResult& result) {
        return Response{result.data, result.response};
    });
}

}  // namespace quaystone
