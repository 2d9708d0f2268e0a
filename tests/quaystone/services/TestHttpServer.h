#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QUrl>

#include <memory>

class QThread;

// A small HTTP/1.1 server on 127.0.0.1 (a free port) in a thread of its own, so a test may block on a
// future while it answers. Answers are scripted by path; every request is recorded. One request per
// connection; the server closes after answering.
class TestHttpServer {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        Headers headers;
        QByteArray body;
        int delayMs = 0;
        // Closes the connection on receipt, without a status line.
        bool closeWithoutAnswer = false;
    };

    struct Request {
        QByteArray method;
        QByteArray path;   // as sent, still percent-encoded
        QByteArray query;  // as sent, without "?"
        Headers headers;
        QByteArray body;

        QByteArray header(QByteArrayView name) const;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Unscripted paths answer 404 with an empty body.
    void route(const QByteArray& path, Reply reply);

    // Requests for a held path wait, unanswered, until it is released.
    void hold(const QByteArray& path);
    void release(const QByteArray& path);

    quint16 port() const { return port_; }
    // `pathAndQuery` is taken as already encoded.
    QUrl url(const QString& pathAndQuery) const;

    QList<Request> requests() const;
    int count(const QByteArray& path) const;

    // A loopback port that was bound and closed again: nothing answers there.
    static quint16 closedPort();

    // Small fixtures.
    static QByteArray png(QSize size = {4, 3});
    static QByteArray jpeg(QSize size = {4, 3});
    static Reply ok(QByteArray body, QByteArray contentType);

private:
    class Worker;
    friend class Worker;

    Reply replyFor(const QByteArray& path) const;
    bool isHeld(const QByteArray& path) const;
    void record(Request request);

    mutable QMutex mutex_;
    QMap<QByteArray, Reply> routes_;
    QSet<QByteArray> held_;
    QList<Request> requests_;
    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
};
