/*
 * Finds the library's resource folder and reads pictures from it. candidateFolders lists the
 * places to look and find picks the first that holds the folder. locate turns a miss into a fatal
 * stop, and moduleBundle keeps the result in a static.
 */
#include "ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <dlfcn.h>

// Q_INIT_RESOURCE can't be used inside a namespace, so the compiled-in resources are registered
// from this file-level function.
static void initBundleResources() {
    Q_INIT_RESOURCE(quaystone_bundle);
}

namespace quaystone {

namespace {
// The folder of the binary that holds this code: the executable itself when the library is linked in.
std::optional<QString> libraryCodeFolder() {
    Dl_info info{};
    // dladdr names the loaded binary that contains moduleBundle's code; a 0 result or no file name
    // leaves this candidate absent.
    if (dladdr(reinterpret_cast<void*>(&moduleBundle), &info) == 0 || !info.dli_fname) return std::nullopt;
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}
}  // namespace

std::optional<QString> ResourceBundle::filePath(const QString& name) const {
    // Tries name.png, then name.svg, name.jpg and the bare name; the first existing file wins, so
    // a PNG shadows an SVG of the same name.
    for (const char* suffix : {".png", ".svg", ".jpg", ""}) {
        const QString candidate = path_ + QLatin1Char('/') + name + QLatin1String(suffix);
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return std::nullopt;
}

QImage ResourceBundle::image(const QString& name, QSize size) const {
    const auto file = filePath(name);
    if (!file) return {};
    QImageReader reader(*file);
    // A 200×100 picture asked for at 50×50 is read at 50×25; the default, invalid size reads it at
    // its natural size.
    if (size.isValid()) reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}

QList<std::optional<QString>> ResourceBundle::candidateFolders() {
    // Registers the compiled-in resources before ":" is searched, so the resource-root candidate
    // can hold the bundle.
    initBundleResources();
    std::optional<QString> executableFolder;
    // applicationDirPath needs an application object; without one this candidate stays absent.
    if (QCoreApplication::instance()) executableFolder = QCoreApplication::applicationDirPath();
    return {QStringLiteral(":"), libraryCodeFolder(), executableFolder};
}

std::optional<QString> ResourceBundle::find(const QList<std::optional<QString>>& candidates) {
    for (const auto& folder : candidates) {
        if (!folder) continue;
        // ":" stands for the Qt resource root, giving ":/Quaystone_Quaystone.bundle"; other
        // folders are joined with the bundle name.
        const QString bundle = *folder == QLatin1String(":") ? QStringLiteral(":/") + bundleFileName()
                                                             : QDir(*folder).filePath(bundleFileName());
        if (QFileInfo(bundle).isDir()) return bundle;
    }
    return std::nullopt;
}

ResourceBundle ResourceBundle::locate(const QList<std::optional<QString>>& candidates) {
    const auto bundle = find(candidates);
    if (!bundle) qFatal("unable to find bundle named Quaystone_Quaystone");
    return ResourceBundle(*bundle);
}

const ResourceBundle& moduleBundle() {
    static const ResourceBundle bundle = ResourceBundle::locate(ResourceBundle::candidateFolders());
    return bundle;
}

}  // namespace quaystone
