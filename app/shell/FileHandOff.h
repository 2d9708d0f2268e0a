#pragma once

#include <QString>

#include <optional>

namespace lumaveil {

// Opening an image file with the app (command line, file manager) hands it over the way the share
// extension does: the file's bytes become "shared_image.jpg" in the app-group folder, written
// atomically, and the link "lumaveil://shared-image?category=Markup" announces it.
namespace FileHandOff {

inline const QString sharedImageLink = QStringLiteral("lumaveil://shared-image?category=Markup");

// The link to open, or nothing (with a console line) when the file is not a readable image.
std::optional<QString> handOffFile(const QString& path);

}  // namespace FileHandOff
}  // namespace lumaveil
