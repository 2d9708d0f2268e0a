#pragma once

#include "services/NetworkSession.h"

#include <QFuture>
#include <QNetworkProxy>
#include <QTest>

#include <memory>

// A session that never goes through a proxy, so a proxy set in the environment can't capture loopback.
inline std::shared_ptr<quaystone::NetworkSession> loopbackSession(qint64 maximumBodySize = -1) {
    quaystone::NetworkSession::Configuration configuration;
    configuration.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    configuration.maximumBodySize = maximumBodySize;
    return std::make_shared<quaystone::NetworkSession>(configuration);
}

// Waits for the future while the main loop keeps running (continuations may come back to it).
template <class T>
T awaitResult(QFuture<T> future) {
    while (!future.isFinished()) QTest::qWait(5);
    // Both rethrow the exception the future carries.
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        return future.result();
    }
}
