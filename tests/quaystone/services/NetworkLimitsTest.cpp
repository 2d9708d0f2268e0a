// A hostile server on loopback: one that never ends its body, one that sends a byte now and then.
#include "services/NetworkError.h"
#include "services/NetworkSession.h"

#include <QNetworkProxy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using quaystone::NetworkError;
using quaystone::NetworkSession;

// Answers every request with a status line and a body without a length that it sends until the
// client goes away: as fast as it can, or one byte every `pauseMs`.
class EndlessServer {
public:
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname then
    // reports. If bind, listen or getsockname fails, no thread starts and port_ stays 0.
    explicit EndlessServer(int pauseMs) : pauseMs_(pauseMs) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // serve() accepts a single connection and then returns, so each EndlessServer answers one
        // request.
        thread_ = std::thread([this] { serve(); });
    }
    ~EndlessServer() {
        // The flag is set before the join. serve() checks it at least every 50 ms through waitFor,
        // so the join waits about that long plus one pause at most.
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/endless").arg(port_)); }
    // This counts bytes the kernel accepted, not bytes the client read, so it includes whatever
    // still sits in socket buffers. It is atomic because the server thread writes it while the
    // test thread reads it.
    qint64 bytesSent() const { return sent_; }

private:
    // Polls in 50 ms slices so a stop is noticed even while the peer is silent. It returns false
    // only once stopping_ is set.
    bool waitFor(int fd, short events) const {
        pollfd p{fd, events, 0};
        while (!stopping_) {
            if (::poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }

    void serve() {
        if (!waitFor(listener_, POLLIN)) return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        QByteArray request;
        char buffer[4096];
        // Reads until the blank line that ends the request head. The request is never parsed, so
        // any path gets the same answer.
        while (!request.contains("\r\n\r\n") && waitFor(client, POLLIN)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, n);
        }
        // With no Content-Length and Connection: close, the body ends only when the connection
        // closes, and this server never closes first.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        // Sends one byte at a time when trickling, otherwise 64 KiB at a time to fill the client's
        // buffers fast.
        const QByteArray chunk(pauseMs_ > 0 ? 1 : 64 * 1024, 'x');
        while (!stopping_ && waitFor(client, POLLOUT)) {
            const ssize_t n = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n <= 0) break;  // the client hung up
            sent_ += n;
            if (pauseMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        }
        ::close(client);
    }

    int pauseMs_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> sent_{0};
    std::thread thread_;
};

NetworkSession::Configuration loopback() {
    NetworkSession::Configuration configuration;
    configuration.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    return configuration;
}

// The error the transfer ended with; the wait is bounded so a transfer that never ends fails the test.
std::optional<NetworkError> endingOf(NetworkSession& session, const QUrl& url) {
    quaystone::UrlRequest request;
    request.url = url;
    QFuture<NetworkSession::DataResult> future = session.asyncData(request);
    // qWaitFor keeps the event loop running while it waits, which the session's reply needs in
    // order to progress. The 60 s bound does not depend on any session limit.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000)) {
        ADD_FAILURE() << "the transfer is still open";
        return std::nullopt;
    }
    try {
        // result() rethrows the exception stored in the future, which is how the session reports
        // the limit that ended the transfer.
        future.result();
    } catch (const NetworkError& error) {
        return error;
    }
    ADD_FAILURE() << "the transfer succeeded";
    return std::nullopt;
}

TEST(NetworkLimits, ADefaultSessionStopsAnEndlessBodyAtItsSizeCap) {
    const NetworkSession::Configuration defaults;
    // A default session must have a positive cap and a positive deadline, or an endless body would
    // never end.
    EXPECT_EQ(defaults.maximumBodySize, NetworkSession::defaultMaximumBodySize);
    EXPECT_GT(defaults.maximumBodySize, 0);
    EXPECT_GT(defaults.requestDeadline, 0);

    // With pause 0 the server floods as fast as the socket drains.
    EndlessServer server(0);
    NetworkSession session(loopback());
    const auto error = endingOf(session, server.url());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), NetworkError::Reason::bodyTooLarge) << error->what();
    // What was sent beyond the cap sits in socket buffers, never gigabytes.
    EXPECT_LT(server.bytesSent(), NetworkSession::defaultMaximumBodySize + 32LL * 1024 * 1024);
}

struct LimitCase {
    const char* name;
    int pauseMs;  // 0: as fast as the socket takes it
    qint64 maximumBodySize;
    double requestDeadline;
    NetworkError::Reason reason;
    // The QNetworkReply error the session should report alongside the reason.
    QNetworkReply::NetworkError code;
};

class NetworkLimitCases : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NetworkLimitCases, EachLimitEndsTheTransferWithItsOwnError) {
    EndlessServer server(GetParam().pauseMs);
    NetworkSession::Configuration configuration = loopback();
    configuration.maximumBodySize = GetParam().maximumBodySize;
    configuration.requestDeadline = GetParam().requestDeadline;
    NetworkSession session(configuration);
    const auto error = endingOf(session, server.url());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), GetParam().reason) << error->what();
    EXPECT_EQ(error->networkError(), GetParam().code);
}

// The generator makes each case's name its test name, so names must stay valid gtest identifiers.
// In the first case a 1 MiB flood ends long before 60 s, so only the cap can trip. In the second,
// 0.5 s at 20 ms per byte lets about 25 bytes through, so only the deadline can.
INSTANTIATE_TEST_SUITE_P(
    SetLimits, NetworkLimitCases,
    ::testing::Values(
        LimitCase{"aSmallCapStopsAnEndlessBody", 0, 1024 * 1024, 60.0, NetworkError::Reason::bodyTooLarge,
                  QNetworkReply::UnknownContentError},
        // A byte every 20 ms keeps the 60 s inactivity timeout from ever running out.
        LimitCase{"aDeadlineStopsATrickle", 20, NetworkSession::defaultMaximumBodySize, 0.5,
                  NetworkError::Reason::deadlineExceeded, QNetworkReply::TimeoutError}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
