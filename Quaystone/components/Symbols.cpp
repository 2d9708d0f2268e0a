/*
 * Turns symbol names into images. A bundled SVG under :/symbols is preferred; a name without one
 * falls back to QIcon::fromTheme. render rasterises at the requested size times the device pixel
 * ratio and can recolour the result. paint reads that ratio from the painter's device and draws
 * the image.
 */
#include "Symbols.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// The resources live in a static library, so the linker needs a reference to keep them.
static void initSymbolResources() {
    Q_INIT_RESOURCE(symbols);
}

namespace quaystone {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// The static's initialiser runs once, so the bundled resources are registered on first use and
// later calls cost nothing.
void ensureResources() {
    static const bool done = [] {
        initSymbolResources();
        return true;
    }();
    (void)done;
}

QImage tinted(QImage image, const QColor& tint) {
    QPainter p(&image);
    // SourceIn keeps each pixel's coverage and replaces its colour with the tint, so antialiased
    // edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), tint);
    return image;
}

}  // namespace

bool Symbols::hasOwnDrawing(const QString& name) {
    ensureResources();
    // Names are dotted words only, so a caller's text can never address another resource.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return false;
    return QFile::exists(resourcePath(name));
}

QStringList Symbols::ownNames() {
    ensureResources();
    QStringList names;
    for (const QString& file :
         QDir(QStringLiteral(":/symbols")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QImage Symbols::render(const QString& name, QSize size, std::optional<QColor> tint, qreal dpr) {
    if (size.isEmpty()) return {};
    // Sizes are rounded up to whole pixels: 17 by 17 at ratio 1.25 is 21.25, giving 22 by 22.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)),
                       static_cast<int>(std::ceil(size.height() * dpr)));
    QImage image;
    if (hasOwnDrawing(name)) {
        QSvgRenderer svg(resourcePath(name));
        if (!svg.isValid()) return {};
        svg.setAspectRatioMode(Qt::KeepAspectRatio);
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else {
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) return {};
        image = icon.pixmap(pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return {};
        // A theme icon may come back smaller than asked; centring it on a transparent canvas keeps
        // the promised size. A 16 px icon in 22 px sits at offset 3.
        if (image.size() != pixels) {
            QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            p.drawImage((pixels.width() - image.width()) / 2, (pixels.height() - image.height()) / 2, image);
            p.end();
            image = canvas;
        }
    }
    if (tint) image = tinted(std::move(image), *tint);
    // With the ratio set, the image's logical size is the requested size again.
    image.setDevicePixelRatio(dpr);
    return image;
}

void Symbols::paint(QPainter& painter, const QRectF& target, const QString& name,
                    std::optional<QColor> tint) {
    if (target.isEmpty()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize logical(static_cast<int>(std::ceil(target.width())),
                        static_cast<int>(std::ceil(target.height())));
    const QImage image = render(name, logical, tint, dpr);
    if (image.isNull()) return;
    // Draws at the rounded-up logical size from the target's corner, so on a fractional target it
    // may overhang by less than a pixel.
    painter.drawImage(QRectF(target.topLeft(), QSizeF(logical)), image);
}

}  // namespace quaystone
