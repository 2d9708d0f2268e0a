/*
 * Tests HttpClient and NetworkSession against a local TestHttpServer. The fixture gives each test
 * a fresh server and a client on the session from loopbackSession(). A test routes paths to canned
 * replies, sends through the client, and waits on the returned QFuture with awaitResult or
 * result(). It then checks both the response and the requests the server recorded. makeURLRequest
 * is also checked on its own for address building, timeout and redirect policy, with no traffic. A
 * failure reaches the test as an exception rethrown from the future: NetworkError for transport,
 * HttpClient::Error for a refused request, DecodingError for a bad body.
 */
#include "NetworkTestSupport.h"
#include "TestHttpServer.h"
#include "services/DecodingError.h"
#include "services/HttpClient.h"
#include "services/NetworkError.h"

#include <gtest/gtest.h>

namespace {

using namespace quaystone;

class HttpClientTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so requests() only ever holds the current test's
    // traffic.
    TestHttpServer server;
    HttpClient client{loopbackSession()};
};

TEST_F(HttpClientTest, EncodesEveryQueryNameAndValueSoAPlusArrivesIntact) {
    server.route("/search", TestHttpServer::ok("{}", "application/json"));
    HttpClient::Request request(server.url(QStringLiteral("/search")));
    // Names and values both carry reserved characters. '+' must go out as %2B, because a bare '+'
    // in a query is commonly read back as a space. '&' and '=' must be escaped so they don't split
    // a pair, and the space in the name becomes %20.
    request.parameters = {{QStringLiteral("q"), QStringLiteral("1+1 = 2&x")},
                          {QStringLiteral("a b"), QStringLiteral("é")}};

    awaitResult(client.send(request));

    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray query = server.requests().front().query;
    // Sorted by name, not in the order given.
    EXPECT_EQ(query, QByteArray("a%20b=%C3%A9&q=1%2B1%20%3D%202%26x"));
    // Percent-decoding the value of the second pair after sorting (q) gives back the exact
    // original text, so nothing was lost or altered on the way.
    EXPECT_EQ(QUrl::fromPercentEncoding(query.split('&')[1].split('=')[1]), QStringLiteral("1+1 = 2&x"));
}

TEST_F(HttpClientTest, BuildsTheAddressFromUrlPathAndParameters) {
    struct Case {
        QString base;
        std::optional<QString> path;
        std::map<QString, QString> parameters;
        QString expected;
    };
    // Traces through the cases: with no parameters the address still ends in '?'. Parameters given
    // as b then a come out as a=1&b=2. A path is joined with one '/' whether or not the base ends
    // in one, and its space becomes %20. A bare host gains '/v1'.
    const Case cases[] = {
        {"https://example.com/api", std::nullopt, {}, "https://example.com/api?"},
        {"https://example.com/api",
         std::nullopt,
         {{"b", "2"}, {"a", "1"}},
         "https://example.com/api?a=1&b=2"},
        {"https://example.com/api", QStringLiteral("items"), {}, "https://example.com/api/items?"},
        {"https://example.com/api/", QStringLiteral("a b"), {}, "https://example.com/api/a%20b?"},
        {"https://example.com", QStringLiteral("v1"), {{"k", "v"}}, "https://example.com/v1?k=v"},
    };
    for (const Case& c : cases) {
        HttpClient::Request request{QUrl(c.base)};
        request.path = c.path;
        request.parameters = c.parameters;
        const UrlRequest built = client.makeURLRequest(request);
        // FullyEncoded compares the percent-encoded form that would be sent, not a decoded display
        // string. The base is streamed so a failing case can be told apart.
        EXPECT_EQ(built.url.toString(QUrl::FullyEncoded), c.expected) << c.base.toStdString();
        EXPECT_EQ(built.httpMethod, QStringLiteral("GET"));
    }
}

TEST_F(HttpClientTest, SetsASixtySecondTransferTimeout) {
    const UrlRequest built = client.makeURLRequest(HttpClient::Request(QUrl("https://example.com")));
    // The request keeps the timeout in seconds (60.0), and networkRequest turns it into Qt's
    // millisecond transferTimeout (60000). NoLessSafeRedirectPolicy lets Qt follow redirects, but
    // never from https to http.
    EXPECT_EQ(built.timeoutInterval, 60.0);
    const QNetworkRequest network = NetworkSession::networkRequest(built);
    EXPECT_EQ(network.transferTimeout(), 60000);
    EXPECT_EQ(network.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::NoLessSafeRedirectPolicy));
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyUnchanged) {
    server.route("/items", TestHttpServer::ok("done", "text/plain"));
    HttpClient::Request request(server.url(QStringLiteral("/items")));
    // PATCH differs from the default GET, so the server seeing PATCH proves the chosen method is
    // passed on.
    request.method = HttpClient::HttpMethod::patch();
    request.headers = {{QStringLiteral("X-Token"), QStringLiteral("abc")}};
    request.body = QByteArray("{\"a\":1}");

    const HttpClient::Response response = awaitResult(client.send(request));

    EXPECT_EQ(response.data, QByteArray("done"));
    EXPECT_EQ(response.urlResponse.statusCode, 200);
    EXPECT_EQ(response.urlResponse.header("content-type"), QByteArray("text/plain"));
    ASSERT_EQ(server.requests().size(), 1);
    const TestHttpServer::Request seen = server.requests().front();  // requests() is a copy
    EXPECT_EQ(seen.method, QByteArray("PATCH"));
    EXPECT_EQ(seen.header("X-Token"), QByteArray("abc"));
    EXPECT_EQ(seen.body, QByteArray("{\"a\":1}"));
}

TEST_F(HttpClientTest, ReturnsErrorStatusesAsResponses) {
    // 404 and 500 come back as ordinary responses carrying their status and body, not as a failed
    // future.
    server.route("/gone", TestHttpServer::Reply{404, {}, "no such thing", 0, false});
    server.route("/broken", TestHttpServer::Reply{500, {}, "oops", 0, false});

    const HttpClient::Response missing = awaitResult(client.send(HttpClient::Request(server.url("/gone"))));
    const HttpClient::Response broken = awaitResult(client.send(HttpClient::Request(server.url("/broken"))));

    EXPECT_EQ(missing.urlResponse.statusCode, 404);
    EXPECT_EQ(missing.data, QByteArray("no such thing"));
    EXPECT_EQ(broken.urlResponse.statusCode, 500);
    EXPECT_EQ(broken.data, QByteArray("oops"));
}

TEST_F(HttpClientTest, FailsWithTheTransportErrorWhenNothingAnswers) {
    server.route("/hangup", TestHttpServer::Reply{200, {}, {}, 0, true});
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/").arg(TestHttpServer::closedPort()));

    // Two ways of getting no answer: an address on closedPort(), and a route whose reply has its
    // last flag set. Either must fail the future with NetworkError rather than produce a response.
    for (const QUrl& url : {unreachable, server.url("/hangup")}) {
        QFuture<HttpClient::Response> future = client.send(HttpClient::Request(url));
        // result() rethrows the exception the future carries, so EXPECT_THROW sees it directly
        // without awaitResult.
        EXPECT_THROW(future.result(), NetworkError) << url.toString().toStdString();
    }
}

TEST_F(HttpClientTest, RefusesControlBreaksInMethodOrHeadersAndSendsNothing) {
    struct Case {
        const char* name;
        QString method;
        QString headerName;
        QString headerValue;
    };
    // Each case puts CR, LF or NUL into the method, a header name or a header value. CR LF would
    // otherwise end a header line early and start a new one, here X-Injected.
    const Case cases[] = {
        {"CR LF in a value", "GET", "X-A", "v\r\nX-Injected: 1"},
        {"LF in a value", "GET", "X-A", "v\nX-Injected: 1"},
        {"CR in a name", "GET", "X-A\r", "v"},
        {"NUL in a value", "GET", "X-A", QStringLiteral("v") + QChar(0) + QStringLiteral("w")},
        {"CR LF in the method", "GET / HTTP/1.1\r\nX-Injected: 1\r\n", "X-A", "v"},
    };
    server.route("/", TestHttpServer::ok("x", "text/plain"));
    for (const Case& c : cases) {
        HttpClient::Request request(server.url("/"));
        request.method = HttpClient::HttpMethod{c.method};
        request.headers = {{c.headerName, c.headerValue}};
        QFuture<HttpClient::Response> future = client.send(request);
        try {
            future.result();
            ADD_FAILURE() << c.name << ": sent";
        } catch (const HttpClient::Error& error) {
            // Only HttpClient::Error is caught. A NetworkError or any other exception escapes and
            // fails the test.
            EXPECT_EQ(error, HttpClient::Error(HttpClient::Error::invalidRequest)) << c.name;
        }
    }
    // This is checked after all five cases, so every refusal happens before anything reaches the
    // server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, RefusesAnAddressThatIsNotOne) {
    // A default-constructed QUrl is empty. makeURLRequest throws at once instead of returning a
    // request to send.
    HttpClient::Request request{QUrl()};
    EXPECT_THROW(client.makeURLRequest(request), HttpClient::Error);
}

TEST(HttpMethod, PredefinedValues) {
    EXPECT_EQ(HttpClient::HttpMethod::get().rawValue, QStringLiteral("GET"));
    EXPECT_EQ(HttpClient::HttpMethod::post().rawValue, QStringLiteral("POST"));
    EXPECT_EQ(HttpClient::HttpMethod::put().rawValue, QStringLiteral("PUT"));
    EXPECT_EQ(HttpClient::HttpMethod::patch().rawValue, QStringLiteral("PATCH"));
    // delete_ carries an underscore because delete is a C++ keyword.
    EXPECT_EQ(HttpClient::HttpMethod::delete_().rawValue, QStringLiteral("DELETE"));
    EXPECT_EQ(HttpClient::HttpMethod::head().rawValue, QStringLiteral("HEAD"));
    // A Request built from a URL alone defaults to GET.
    EXPECT_EQ(HttpClient::Request(QUrl("https://a.b")).method, HttpClient::HttpMethod::get());
}

}  // namespace

namespace {

using namespace quaystone;

// This is the decoding target. jsonFields pairs each JSON key with a member pointer, and count
// starts at 0 until decoding fills it.
struct Greeting {
    QString text;
    qint64 count = 0;

    static constexpr auto jsonFields() {
        return std::make_tuple(jsonField("text", &Greeting::text), jsonField("count", &Greeting::count));
    }
};

TEST_F(HttpClientTest, DecodesTheBodyWhateverTheStatus) {
    server.route("/ok", TestHttpServer::ok(R"({"text":"hi","count":2})", "application/json"));
    // 418 is an error status, yet its body is still decoded into a Greeting. sendDecoding decodes
    // whatever the status.
    server.route("/teapot", TestHttpServer::Reply{418, {}, R"({"text":"short","count":1})", 0, false});

    const Greeting ok = awaitResult(client.sendDecoding<Greeting>(HttpClient::Request(server.url("/ok"))));
    const Greeting teapot =
        awaitResult(client.sendDecoding<Greeting>(HttpClient::Request(server.url("/teapot"))));

    EXPECT_EQ(ok.text, QStringLiteral("hi"));
    EXPECT_EQ(ok.count, 2);
    EXPECT_EQ(teapot.text, QStringLiteral("short"));
}

TEST_F(HttpClientTest, InvalidJsonFailsWithTheDecodersError) {
    server.route("/bad", TestHttpServer::ok("{not json", "application/json"));
    // '/bad' is not JSON at all, while '/wrong' parses but gives text a number. Both must end in
    // DecodingError rather than a partly filled Greeting.
    server.route("/wrong", TestHttpServer::ok(R"({"text":5})", "application/json"));
    for (const char* path : {"/bad", "/wrong"}) {
        QFuture<Greeting> future = client.sendDecoding<Greeting>(HttpClient::Request(server.url(path)));
        EXPECT_THROW(future.result(), DecodingError) << path;
    }
}

}  // namespace

namespace {

TEST(NetworkSession, AFinishWithoutResponseOrErrorIsTheEmptyPlatformError) {
    auto session = loopbackSession();
    UrlRequest request;
    // A data: URL is used for the case the test names: the request finishes with neither an HTTP
    // response nor a transport error.
    request.url = QUrl(QStringLiteral("data:,hello"));
    // A NetworkError lands in its own handler and fails the test. The test only passes on a
    // PlatformError equal to one with an empty message and code 0.
    try {
        session->asyncData(request).result();
        ADD_FAILURE() << "no error";
    } catch (const NetworkError&) {
        ADD_FAILURE() << "a transport error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error, PlatformError(QString(), 0));
    }
}

TEST(NetworkSession, EndsATransferOverTheSizeLimit) {
    TestHttpServer server;
    server.route("/big", TestHttpServer::ok(QByteArray(2048, 'x'), "application/octet-stream"));
    server.route("/small", TestHttpServer::ok(QByteArray(1024, 'x'), "application/octet-stream"));
    // The session is limited to 1024 bytes. A body of exactly 1024 arrives whole, while 2048 ends
    // the transfer with NetworkError, so a body equal to the limit is allowed.
    auto session = loopbackSession(1024);
    UrlRequest request;
    request.url = server.url("/small");
    EXPECT_EQ(session->asyncData(request).result().data.size(), 1024);
    request.url = server.url("/big");
    EXPECT_THROW(session->asyncData(request).result(), NetworkError);
}

}  // namespace
