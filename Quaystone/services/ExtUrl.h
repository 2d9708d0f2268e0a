#pragma once

#include "services/Ext.h"
#include "platform/AccessScope.h"

#include <QFuture>
#include <QString>
#include <QUrl>

#include <type_traits>
#include <utility>

namespace quaystone {

// The library's operations on a web or file address. Include this header wherever ext(url) is used, so
// every user sees the same specialisation.
template <>
struct Ext<QUrl> {
    QUrl host;

    // Lower-case hex SHA-256 of the absolute text: any difference in the text, letter case included,
    // gives another key. Qt lower-cases scheme and host when it parses; the path keeps its case.
    QString sha256Hex() const;
    // By the path extension alone, through the MIME database; the file's content is never read.
    bool isImage() const;
    // The last path component without its extension; a leading dot (".bashrc") is no extension.
    QString fileNameWithoutExtension() const;
    // A file or a folder is at the address's path.
    bool exists() const;
    // A folder is at the address's path.
    bool isDirectory() const;
    // The address's identity: its absolute text.
    QString id() const { return host.toString(QUrl::FullyEncoded); }

    // Starts access, runs `work`, stops access (also when access was refused or `work` throws).
    template <class Work>
    decltype(auto) accessingSecurityScopedResource(Work&& work) const {
        platform::AccessScope& scope = platform::AccessScope::shared();
        scope.startAccessing(host);
        const StopOnExit stop{scope, host};
        return std::forward<Work>(work)();
    }

    // Starts access, runs `work` (which gives a future), and stops access once that future has settled,
    // whether it succeeded or failed. The returned future settles after the stop.
    template <class Work>
    auto accessingSecurityScopedResourceAsync(Work&& work) const {
        using Future = decltype(work());
        platform::AccessScope* scope = &platform::AccessScope::shared();
        scope->startAccessing(host);
        Future future;
        try {
            future = std::forward<Work>(work)();
        } catch (...) {
            scope->stopAccessing(host);
            throw;
        }
        return future.then(QtFuture::Launch::Sync, [scope, url = host](Future settled) {
            scope->stopAccessing(url);
            // Both rethrow what the work failed with.
            if constexpr (std::is_same_v<Future, QFuture<void>>) {
                settled.waitForFinished();
            } else {
                return settled.result();
            }
        });
    }

    // Starts access now and stops it on a later turn of the main loop, so the caller may use the file
    // for the rest of the current turn. Callable from any thread.
    void startAccessingForMainQueueTurn() const;

private:
    struct StopOnExit {
        platform::AccessScope& scope;
        const QUrl& url;
        ~StopOnExit() { scope.stopAccessing(url); }
    };
};

}  // namespace quaystone
