#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace lumaveil {

// Opening an image file with the app (command line, file manager) hands it over the way the share
// extension does: the file's bytes become "shared_image.jpg" in the app-group folder, written
// atomically, its name goes beside them, and the link "lumaveil://shared-image?category=Markup" announces it.
namespace FileHandOff {

inline const QString sharedImageLink = QStringLiteral("lumaveil://shared-image?category=Markup");

// The link to open, or nothing (with a console line) when the file is not a readable image.
std::optional<QString> handOffFile(const QString& path);

// The same on a worker, as the file may be large and the window keeps answering meanwhile: `done` gets the
// link or nothing on the main thread, unless `context` is gone by then.
void handOffFileInBackground(const QString& path, QObject* context, std::function<void(const std::optional<QString>&)> done);

}  // namespace FileHandOff
}  // namespace lumaveil
