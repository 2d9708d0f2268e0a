/*
 * Renders a UrlRequest as a curl command line, wrapping each piece of request data with quoted();
 * only a method made of ASCII letters stays bare. Pretty mode uses long option names and ends each
 * part with a backslash and newline.
 */
#include "services/UrlRequest.h"

#include "services/TextExtensions.h"

namespace quaystone {

namespace {

// Inside single quotes a shell takes everything literally except the closing quote, so each quote
// closes, adds an escaped quote and reopens.
QString quoted(const QString& text) {
    // For it's the result is 'it'\''s'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool isPlainWord(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

}  // namespace

QString UrlRequest::curlCommand(bool pretty) const {
    const QString continuation = pretty ? QStringLiteral("\\\n") : QString();
    const QString method = httpMethod.isEmpty() ? QStringLiteral("GET") : httpMethod;

    QString command = QStringLiteral("curl ");
    command += pretty ? QStringLiteral("--request ") : QStringLiteral("-X ");
    command += (isPlainWord(method) ? method : quoted(method)) + QLatin1Char(' ') + continuation;

    if (pretty) command += QStringLiteral("--url ");
    // An empty URL renders as ''.
    command += quoted(url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded)) + QLatin1Char(' ') +
               continuation;

    // The map yields headers sorted by name.
    for (const auto& [name, value] : headers) {
        command += pretty ? QStringLiteral("--header ") : QStringLiteral("-H ");
        command += quoted(name + QStringLiteral(": ") + value) + QLatin1Char(' ') + continuation;
    }

    // The body is added only when it decodes as strict UTF-8 and is not empty, so a binary body is
    // left out of the command.
    if (httpBody) {
        const std::optional<QString> text = strictUtf8Text(*httpBody);
        if (text && !text->isEmpty()) command += QStringLiteral("--data ") + quoted(*text);
    }
    return command;
}

}  // namespace quaystone
