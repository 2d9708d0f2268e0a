#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace lumaveil {

// Opening an image file with the app (command line, file manager) hands it over the way the share
// extension does: the file's bytes become "shared_image.jpg" in the app-group folder, written
// atomically, its name goes beside them, and the link "lumaveil://shared-image?category=Markup" announces it.
namespace FileHandOff {

inline const QString sharedImageLink = QStringLiteral("lumaveil://shared-image?category=Markup");

// Why a file was not taken when nothing went wrong but the file itself.
inline const QString notReadableReason = QStringLiteral("not a readable image");

// The link to open, or nothing (with a console line) when the file can't be handed over. `reason` then
// says why in the user's words: not a readable image, or the system's reason a write failed (a full disk
// must not read as a bad picture).
std::optional<QString> handOffFile(const QString& path, QString* reason = nullptr);

// The one message for files that could not be taken: "Cannot open “a.png, b.png”: <reason>".
QString cannotOpenText(const QStringList& fileNames, const QString& reason = notReadableReason);

// The same on a worker, as the file may be large and the window keeps answering meanwhile: `done` gets the
// link, or nothing and the reason, on the main thread, unless `context` is gone by then.
void handOffFileInBackground(
    const QString& path, QObject* context,
    std::function<void(const std::optional<QString>& link, const QString& reason)> done);

}  // namespace FileHandOff
}  // namespace lumaveil
