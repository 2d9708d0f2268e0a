#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace quaystone {

// The one look-up of system symbol names for every part of the app and the library. Our own SVG
// drawings come first (named by the symbol name), then the freedesktop icon theme, then nothing.
class Symbols {
public:
    Symbols() = delete;

    static bool hasOwnDrawing(const QString& name);
    static QStringList ownNames();

    // The symbol fitted into size, keeping its aspect. A tint replaces every drawn colour, keeping the
    // coverage. Null when no drawing and no theme icon has the name.
    static QImage render(const QString& name, QSize size, std::optional<QColor> tint = std::nullopt,
                         qreal devicePixelRatio = 1.0);
    // Draws into target at the painter's resolution; draws nothing for an unknown name.
    static void paint(QPainter& painter, const QRectF& target, const QString& name,
                      std::optional<QColor> tint = std::nullopt);
};

}  // namespace quaystone
