/*
 * Tests the text HttpLogger writes for requests and responses, its own table of status phrases,
 * and UrlRequest::curlCommand in its short and pretty forms. makeRequest builds every request on
 * one fixed URL, so the expected strings differ only in method, headers and body. In every
 * rendering shown, a body that isn't valid UTF-8 is left out while the rest of the text stays.
 */
#include "services/HttpLogger.h"
#include "services/UrlRequest.h"

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

// Leaving body at nullopt means no body at all. The curl cases keep this apart from an empty
// QByteArray.
UrlRequest makeRequest(QString method, std::map<QString, QString> headers = {},
                       std::optional<QByteArray> body = std::nullopt) {
    UrlRequest request;
    request.url = QUrl(QStringLiteral("https://example.com/api?q=1"));
    request.httpMethod = std::move(method);
    request.headers = std::move(headers);
    request.httpBody = std::move(body);
    return request;
}

TEST(HttpLogger, DescribesARequest) {
    const HttpLogger logger;
    struct Case {
        const char* name;
        UrlRequest request;
        QString expected;
    };
    // The logger upper-cases the method ("get" becomes "GET"). It writes each header as "Name:
    // value" on its own line and appends the body with no closing newline. An empty UrlRequest
    // still gives the arrow, two spaces and a newline.
    const Case cases[] = {
        {"lower-case method, nothing else", makeRequest("get"), "→ GET https://example.com/api?q=1\n"},
        {"headers and body", makeRequest("POST", {{"Accept", "*/*"}, {"X-A", "1"}}, QByteArray("{\"a\":1}")),
         "→ POST https://example.com/api?q=1\nAccept: */*\nX-A: 1\n{\"a\":1}"},
        {"body not UTF-8", makeRequest("PUT", {}, QByteArray("\xff\xfe", 2)),
         "→ PUT https://example.com/api?q=1\n"},
        {"no method, no address", UrlRequest{}, "→  \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(logger.requestDescription(c.request), c.expected) << c.name;
}

TEST(HttpLogger, DescribesAResponse) {
    const HttpLogger logger;
    // Response text has the same layout: an arrow, the code and its phrase, then headers and body.
    // A body that isn't UTF-8 leaves the text ending after the last header line.
    HttpUrlResponse response{
        QUrl("https://example.com"), 404, {{"Content-Type", "text/plain"}, {"X-B", "2"}}};
    EXPECT_EQ(logger.responseDescription(response, "missing"),
              QStringLiteral("← 404 Not Found\nContent-Type: text/plain\nX-B: 2\nmissing"));
    EXPECT_EQ(logger.responseDescription(response, QByteArray("\xc3\x28", 2)),
              QStringLiteral("← 404 Not Found\nContent-Type: text/plain\nX-B: 2\n"));
}

TEST(HttpLogger, NamesStatusCodesByOurOwnTable) {
    // 299 and 799 are not named in the table. 299 still gets "Success", while 799 and -1 both get
    // "Unknown Status".
    const std::pair<int, const char*> cases[] = {
        {200, "OK"},
        {201, "Created"},
        {301, "Moved Permanently"},
        {404, "Not Found"},
        {500, "Internal Server Error"},
        {299, "Success"},
        {799, "Unknown Status"},
        {-1, "Unknown Status"},
    };
    for (const auto& [code, phrase] : cases)
        EXPECT_EQ(HttpLogger::localizedStatusPhrase(code), QString::fromUtf8(phrase)) << code;
}

TEST(CurlCommand, RendersTheShortAndThePrettyForm) {
    struct Case {
        const char* name;
        UrlRequest request;
        bool pretty;
        QString expected;
    };
    // Short form: "-X METHOD 'url' " always ends in a space, each header adds "-H 'Name: value' ",
    // and --data comes last with no trailing space. Unlike the logger, curlCommand keeps the
    // method's case, and an empty method becomes GET. The pretty form puts each part on its own
    // line ending in " \"; without a body, the last header line still ends in that continuation.
    const Case cases[] = {
        {"GET alone on one line", makeRequest("GET"), false, "curl -X GET 'https://example.com/api?q=1' "},
        {"no method means GET", makeRequest(""), false, "curl -X GET 'https://example.com/api?q=1' "},
        {"method case kept", makeRequest("post"), false, "curl -X post 'https://example.com/api?q=1' "},
        {"pretty without body ends in a continuation", makeRequest("GET", {{"Accept", "*/*"}}), true,
         "curl --request GET \\\n--url 'https://example.com/api?q=1' \\\n--header 'Accept: */*' \\\n"},
        {"headers and body", makeRequest("POST", {{"A", "1"}, {"B", "2"}}, QByteArray("x=1")), false,
         "curl -X POST 'https://example.com/api?q=1' -H 'A: 1' -H 'B: 2' --data 'x=1'"},
        {"pretty with body", makeRequest("POST", {}, QByteArray("x=1")), true,
         "curl --request POST \\\n--url 'https://example.com/api?q=1' \\\n--data 'x=1'"},
        {"empty body gives no data part", makeRequest("POST", {}, QByteArray("")), false,
         "curl -X POST 'https://example.com/api?q=1' "},
        {"body not UTF-8 gives no data part", makeRequest("POST", {}, QByteArray("\xff", 1)), false,
         "curl -X POST 'https://example.com/api?q=1' "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.request.curlCommand(c.pretty), c.expected) << c.name;
}

// Pasting the line into a shell must never run what the request data holds.
TEST(CurlCommand, EscapesQuotesAndQuotesAnOddMethod) {
    struct Case {
        const char* name;
        UrlRequest request;
        QString expected;
    };
    const Case cases[] = {
        {"quote in the body", makeRequest("POST", {}, QByteArray("it's'; rm -rf ~; '")),
         "curl -X POST 'https://example.com/api?q=1' --data 'it'\\''s'\\''; rm -rf ~; '\\'''"},
        {"quote in a header", makeRequest("GET", {{"X-A", "a'b"}}),
         "curl -X GET 'https://example.com/api?q=1' -H 'X-A: a'\\''b' "},
        {"method with shell syntax", makeRequest("GET;id"),
         "curl -X 'GET;id' 'https://example.com/api?q=1' "},
        {"method with a quote", makeRequest("G'T"), "curl -X 'G'\\''T' 'https://example.com/api?q=1' "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.request.curlCommand(false), c.expected) << c.name;
}

}  // namespace
