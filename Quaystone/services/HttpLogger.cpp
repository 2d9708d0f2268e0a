/*
 * Builds readable text of requests and responses: an arrow line with the method and address or the
 * status and its phrase, the header fields one per line, then the body when it decodes as strict
 * UTF-8. Reason phrases come from a fixed table searched in order, with a fallback phrase for each
 * status class. Every phrase is marked with QT_TRANSLATE_NOOP so it can be extracted for
 * translation, and is translated only when looked up, in the "HttpLogger" context, so the current
 * language applies at each call.
 */
#include "services/HttpLogger.h"

#include "services/TextExtensions.h"

#include <QCoreApplication>

#include <utility>

namespace quaystone {

namespace {

// A code with its untranslated phrase; the text is only a lookup key until translate is called on
// it.
struct Phrase {
    int code;
    const char* text;
};

// The standard reason phrases (RFC 9110 and its registry), marked for translation.
constexpr Phrase phrases[] = {
    {100, QT_TRANSLATE_NOOP("HttpLogger", "Continue")},
    {101, QT_TRANSLATE_NOOP("HttpLogger", "Switching Protocols")},
    {200, QT_TRANSLATE_NOOP("HttpLogger", "OK")},
    {201, QT_TRANSLATE_NOOP("HttpLogger", "Created")},
    {202, QT_TRANSLATE_NOOP("HttpLogger", "Accepted")},
    {203, QT_TRANSLATE_NOOP("HttpLogger", "Non-Authoritative Information")},
    {204, QT_TRANSLATE_NOOP("HttpLogger", "No Content")},
    {205, QT_TRANSLATE_NOOP("HttpLogger", "Reset Content")},
    {206, QT_TRANSLATE_NOOP("HttpLogger", "Partial Content")},
    {300, QT_TRANSLATE_NOOP("HttpLogger", "Multiple Choices")},
    {301, QT_TRANSLATE_NOOP("HttpLogger", "Moved Permanently")},
    {302, QT_TRANSLATE_NOOP("HttpLogger", "Found")},
    {303, QT_TRANSLATE_NOOP("HttpLogger", "See Other")},
    {304, QT_TRANSLATE_NOOP("HttpLogger", "Not Modified")},
    {307, QT_TRANSLATE_NOOP("HttpLogger", "Temporary Redirect")},
    {308, QT_TRANSLATE_NOOP("HttpLogger", "Permanent Redirect")},
    {400, QT_TRANSLATE_NOOP("HttpLogger", "Bad Request")},
    {401, QT_TRANSLATE_NOOP("HttpLogger", "Unauthorized")},
    {402, QT_TRANSLATE_NOOP("HttpLogger", "Payment Required")},
    {403, QT_TRANSLATE_NOOP("HttpLogger", "Forbidden")},
    {404, QT_TRANSLATE_NOOP("HttpLogger", "Not Found")},
    {405, QT_TRANSLATE_NOOP("HttpLogger", "Method Not Allowed")},
    {406, QT_TRANSLATE_NOOP("HttpLogger", "Not Acceptable")},
    {407, QT_TRANSLATE_NOOP("HttpLogger", "Proxy Authentication Required")},
    {408, QT_TRANSLATE_NOOP("HttpLogger", "Request Timeout")},
    {409, QT_TRANSLATE_NOOP("HttpLogger", "Conflict")},
    {410, QT_TRANSLATE_NOOP("HttpLogger", "Gone")},
    {411, QT_TRANSLATE_NOOP("HttpLogger", "Length Required")},
    {412, QT_TRANSLATE_NOOP("HttpLogger", "Precondition Failed")},
    {413, QT_TRANSLATE_NOOP("HttpLogger", "Content Too Large")},
    {414, QT_TRANSLATE_NOOP("HttpLogger", "URI Too Long")},
    {415, QT_TRANSLATE_NOOP("HttpLogger", "Unsupported Media Type")},
    {416, QT_TRANSLATE_NOOP("HttpLogger", "Range Not Satisfiable")},
    {417, QT_TRANSLATE_NOOP("HttpLogger", "Expectation Failed")},
    {421, QT_TRANSLATE_NOOP("HttpLogger", "Misdirected Request")},
    {422, QT_TRANSLATE_NOOP("HttpLogger", "Unprocessable Content")},
    {426, QT_TRANSLATE_NOOP("HttpLogger", "Upgrade Required")},
    {428, QT_TRANSLATE_NOOP("HttpLogger", "Precondition Required")},
    {429, QT_TRANSLATE_NOOP("HttpLogger", "Too Many Requests")},
    {431, QT_TRANSLATE_NOOP("HttpLogger", "Request Header Fields Too Large")},
    {451, QT_TRANSLATE_NOOP("HttpLogger", "Unavailable For Legal Reasons")},
    {500, QT_TRANSLATE_NOOP("HttpLogger", "Internal Server Error")},
    {501, QT_TRANSLATE_NOOP("HttpLogger", "Not Implemented")},
    {502, QT_TRANSLATE_NOOP("HttpLogger", "Bad Gateway")},
    {503, QT_TRANSLATE_NOOP("HttpLogger", "Service Unavailable")},
    {504, QT_TRANSLATE_NOOP("HttpLogger", "Gateway Timeout")},
    {505, QT_TRANSLATE_NOOP("HttpLogger", "HTTP Version Not Supported")},
    {511, QT_TRANSLATE_NOOP("HttpLogger", "Network Authentication Required")},
};

// Indexed by status class: 0 for any code outside 100 to 599, else the hundreds digit from 1 to 5,
// so the order of the six entries must stay as it is.
constexpr const char* classPhrases[] = {
    QT_TRANSLATE_NOOP("HttpLogger", "Unknown Status"), QT_TRANSLATE_NOOP("HttpLogger", "Informational"),
    QT_TRANSLATE_NOOP("HttpLogger", "Success"),        QT_TRANSLATE_NOOP("HttpLogger", "Redirection"),
    QT_TRANSLATE_NOOP("HttpLogger", "Client Error"),   QT_TRANSLATE_NOOP("HttpLogger", "Server Error"),
};

// Writes "name: value" lines, each ending in a newline, for request and response alike.
QString headerLines(const QList<QPair<QString, QString>>& fields) {
    QString lines;
    for (const auto& [name, value] : fields) lines += name + QStringLiteral(": ") + value + QLatin1Char('\n');
    return lines;
}

}  // namespace

QString HttpLogger::localizedStatusPhrase(int statusCode) {
    // A linear search over the table; the first entry with the code wins.
    for (const Phrase& phrase : phrases)
        if (phrase.code == statusCode) return QCoreApplication::translate("HttpLogger", phrase.text);
    // A code not in the table falls back to its class: 418 gives 4, "Client Error"; 299 gives 2,
    // "Success"; 600 or -5 give 0, "Unknown Status".
    const int statusClass = statusCode >= 100 && statusCode <= 599 ? statusCode / 100 : 0;
    // The range check keeps the index within 0 to 5, the six entries of the class table.
    return QCoreApplication::translate("HttpLogger", classPhrases[statusClass]);
}

QString HttpLogger::requestDescription(const UrlRequest& request) const {
    // The method is upper-cased only in this text ("get" prints as "GET"); an empty address prints
    // nothing between the space and the newline.
    QString text = QStringLiteral("→ ") + request.httpMethod.toUpper() + QLatin1Char(' ') +
                   (request.url.isEmpty() ? QString() : request.url.toString(QUrl::FullyEncoded)) +
                   QLatin1Char('\n');
    QList<QPair<QString, QString>> fields;
    // The map is sorted by name, so fields print in name order, not the order they were set.
    for (const auto& [name, value] : request.headers) fields.append({name, value});
    text += headerLines(fields);
    // A missing body adds nothing, and so does a body that is not valid UTF-8: it is left out
    // whole, not printed in part.
    if (request.httpBody) text += strictUtf8Text(*request.httpBody).value_or(QString());
    return text;
}

QString HttpLogger::responseDescription(const HttpUrlResponse& response, const QByteArray& data) const {
    // A response with the default status 0 prints "0 Unknown Status".
    QString text = QStringLiteral("← ") + QString::number(response.statusCode) + QLatin1Char(' ') +
                   localizedStatusPhrase(response.statusCode) + QLatin1Char('\n');
    QList<QPair<QString, QString>> fields;
    // Header bytes are read as Latin-1, so every byte maps to one character and nothing fails to
    // convert.
    for (const auto& [name, value] : response.headers)
        fields.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    text += headerLines(fields);
    // The same strict UTF-8 rule as the request body: bytes that don't decode add nothing.
    text += strictUtf8Text(data).value_or(QString());
    return text;
}

}  // namespace quaystone
