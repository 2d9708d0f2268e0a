/*
 * Runs a loopback HTTP server for tests on a worker thread. Bytes from each socket pile up until
 * parseRequest sees a complete head and body. The worker then looks up the scripted Reply, records
 * the Request, and either answers or parks the socket if its path is held. Routes, held paths and
 * recorded requests live in the owner behind one mutex, shared by test threads and the worker. The
 * parked list and the sockets are touched on the worker thread alone.
 */
#include "TestHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

// Per-socket state captured by the readyRead handler: bytes received so far, and whether a request
// was already taken from them, after which further bytes are ignored.
struct Connection {
    QByteArray buffer;
    bool handled = false;
};

// Parses a complete request out of `buffer`, or returns false while more bytes are due.
bool parseRequest(const QByteArray& buffer, TestHttpServer::Request& request) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // Lines split on '\n' and trimmed, which also drops each CRLF's '\r'; "GET /a?b=1 HTTP/1.1"
    // gives method GET, path "/a" and query "b=1", and absent parts come back empty from value().
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        // Content-Length is matched case-insensitively; a value that is not a number converts to
        // 0, and without the header the body is empty.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // The body starts 4 bytes after headEnd, past the blank line: with a 40-byte head and
    // Content-Length 5 the buffer must hold 49 bytes before the request is complete.
    if (buffer.size() < headEnd + 4 + length) return false;
    request.body = buffer.mid(headEnd + 4, length);
    return true;
}

QByteArray responseBytes(const TestHttpServer::Reply& reply) {
    // For a 404 with no headers or body this yields "HTTP/1.1 404 Scripted\r\nContent-Length:
    // 0\r\nConnection: close\r\n\r\n"; a reply's own headers follow the two fixed ones.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers) bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n" + reply.body;
}

}  // namespace

class TestHttpServer::Worker : public QObject {
public:
    explicit Worker(TestHttpServer& owner) : owner_(owner) {}

    quint16 listen() {
        server_ = new QTcpServer(this);
        // Port 0 lets the system pick a free port; on failure 0 is returned and becomes the
        // server's port.
        if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) accept(socket);
        });
        return server_->serverPort();
    }

    void releaseParked(const QByteArray& path) {
        // Takes the whole list out first, answers entries for the path and puts the rest back in
        // their order.
        const auto parked = std::exchange(parked_, {});
        for (const Parked& item : parked) {
            if (item.path == path) {
                answer(item.socket, item.reply);
            } else {
                parked_.append(item);
            }
        }
    }

private:
    struct Parked {
        QByteArray path;
        QPointer<QTcpSocket> socket;
        Reply reply;
    };

    void accept(QTcpSocket* socket) {
        auto connection = std::make_shared<Connection>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, connection] {
            connection->buffer += socket->readAll();
            // A fresh Request on each readyRead, so headers appended by an incomplete parse don't
            // pile up across calls.
            Request request;
            if (connection->handled || !parseRequest(connection->buffer, request)) return;
            connection->handled = true;
            const QByteArray path = request.path;
            // The reply is fixed on receipt, and recording before any answer means a client
            // holding a response always finds its request in requests().
            const Reply reply = owner_.replyFor(path);
            owner_.record(std::move(request));
            // A test's release is queued onto this same thread, so it can't run between this check
            // and the append; a request parked just as its path is released is still answered.
            if (owner_.isHeld(path)) {
                parked_.append({path, socket, reply});
            } else {
                answer(socket, reply);
            }
        });
    }

    // The guarded pointer lets a parked or delayed answer be skipped when the socket was deleted
    // meanwhile, as after the client disconnected.
    void answer(QPointer<QTcpSocket> guarded, const Reply& reply) {
        auto send = [guarded, reply] {
            if (!guarded) return;
            if (reply.closeWithoutAnswer) {
                guarded->abort();
                guarded->deleteLater();
                return;
            }
            guarded->write(responseBytes(reply));
            guarded->disconnectFromHost();
        };
        // The timer is tied to the worker, so a pending delayed answer is dropped if the worker is
        // deleted first.
        if (reply.delayMs > 0) {
            QTimer::singleShot(reply.delayMs, this, send);
        } else {
            send();
        }
    }

    TestHttpServer& owner_;
    QTcpServer* server_ = nullptr;
    QList<Parked> parked_;
};

QByteArray TestHttpServer::Request::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// The worker has no parent so it can move to the thread; the blocking invoke returns only after
// listen ran there, which makes capturing the local port by reference sound.
TestHttpServer::TestHttpServer() : thread_(std::make_unique<QThread>()) {
    worker_ = new Worker(*this);
    worker_->moveToThread(thread_.get());
    thread_->start();
    Worker* worker = worker_;
    quint16 port = 0;
    QMetaObject::invokeMethod(
        worker, [worker, &port] { port = worker->listen(); }, Qt::BlockingQueuedConnection);
    port_ = port;
}

TestHttpServer::~TestHttpServer() {
    Worker* worker = worker_;
    // Deletes the worker on its own thread, taking the listening server, its child, with it,
    // before the thread stops.
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

void TestHttpServer::route(const QByteArray& path, Reply reply) {
    const QMutexLocker lock(&mutex_);
    routes_.insert(path, std::move(reply));
}

void TestHttpServer::hold(const QByteArray& path) {
    const QMutexLocker lock(&mutex_);
    held_.insert(path);
}

void TestHttpServer::release(const QByteArray& path) {
    {
        const QMutexLocker lock(&mutex_);
        held_.remove(path);
    }
    Worker* worker = worker_;
    // The held set changes under the lock first, so later requests are answered directly; already
    // parked ones are answered when this queued call runs on the worker.
    QMetaObject::invokeMethod(
        worker, [worker, path] { worker->releaseParked(path); }, Qt::QueuedConnection);
}

bool TestHttpServer::isHeld(const QByteArray& path) const {
    const QMutexLocker lock(&mutex_);
    return held_.contains(path);
}

QUrl TestHttpServer::url(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery), QUrl::TolerantMode);
}

QList<TestHttpServer::Request> TestHttpServer::requests() const {
    const QMutexLocker lock(&mutex_);
    return requests_;
}

int TestHttpServer::count(const QByteArray& path) const {
    const QMutexLocker lock(&mutex_);
    int n = 0;
    // Compares the path alone, so "/a?x=1" and "/a?y=2" both count for "/a".
    for (const Request& request : requests_) n += request.path == path ? 1 : 0;
    return n;
}

TestHttpServer::Reply TestHttpServer::replyFor(const QByteArray& path) const {
    const QMutexLocker lock(&mutex_);
    return routes_.value(path, Reply{404, {}, {}, 0, false});
}

void TestHttpServer::record(Request request) {
    const QMutexLocker lock(&mutex_);
    requests_.append(std::move(request));
}

quint16 TestHttpServer::closedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

namespace {

QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

}  // namespace

QByteArray TestHttpServer::png(QSize size) {
    return encoded(size, "png");
}

QByteArray TestHttpServer::jpeg(QSize size) {
    return encoded(size, "jpeg");
}

TestHttpServer::Reply TestHttpServer::ok(QByteArray body, QByteArray contentType) {
    return Reply{200, {{"Content-Type", contentType}}, std::move(body), 0, false};
}
