/*
 * Looks up a host image among the compiled-in resources. It tries the name itself, then the .png
 * form, then the .svg form, and returns the first one that decodes.
 */
#include "HostImage.h"

#include <QFile>
#include <QImageReader>

namespace quaystone {

QImage hostImage(const QString& name, QSize size) {
    if (name.isEmpty()) return {};
    // A name already under ":/" is kept as it is, while "logo" becomes ":/logo".
    const QString base = name.startsWith(QLatin1String(":/")) ? name : QStringLiteral(":/") + name;
    for (const QString& candidate : {base, base + QStringLiteral(".png"), base + QStringLiteral(".svg")}) {
        if (!QFile::exists(candidate)) continue;
        QImageReader reader(candidate);
        // Only drawings are rendered at the given size; bitmaps keep their own pixels.
        if (size.isValid() && candidate.endsWith(QLatin1String(".svg"))) reader.setScaledSize(size);
        const QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    return {};
}

}  // namespace quaystone
