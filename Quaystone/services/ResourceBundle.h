#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace quaystone {

// The library's own resource folder, "Quaystone_Quaystone.bundle", found beside the app's resources.
// It holds the library's pictures, such as the rating prompt's "Memoji/" avatars.
class ResourceBundle {
public:
    static QString bundleFileName() { return QStringLiteral("Quaystone_Quaystone.bundle"); }

    explicit ResourceBundle(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // The file of a named resource, whatever picture format it was drawn in.
    std::optional<QString> filePath(const QString& name) const;
    // Drawings scale to the size when one is given. Null when no picture has the name.
    QImage image(const QString& name, QSize size = {}) const;

    // The folders searched, in order: the app's resources (the resource root), the folder of the
    // library's code, the executable's folder. Any may be absent.
    static QList<std::optional<QString>> candidateFolders();
    // The bundle inside the first candidate that holds one; later candidates are not looked at.
    static std::optional<QString> find(const QList<std::optional<QString>>& candidates);
    // As find, but a missing bundle is a broken installation: the process stops.
    static ResourceBundle locate(const QList<std::optional<QString>>& candidates);

private:
    QString path_;
};

// The one bundle of the process, found on first use, from any thread, and never searched again.
const ResourceBundle& moduleBundle();

}  // namespace quaystone
