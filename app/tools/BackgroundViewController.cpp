/*
 * Lays the picture, lowered in height and shadowed, over a gradient that fills the whole view. The
 * constructor seeds the hidden gradient view with the first gradient; viewDidLoad waits setUpDelay
 * on the scheduler before laying the views out and listening for tool commands, so the picture
 * must be set before then. The addBackground command replaces the gradient with the one named by
 * backgroundOption, rendered at the view's pixel size.
 */
#include "BackgroundViewController.h"

#include "GradientPictures.h"

#include "editor/ImageResizers.h"
#include "editor/OptionTraits.h"
#include "platform/Console.h"
#include "platform/ImageFilters.h"
#include "platform/Scheduler.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lumaveil {

namespace {

const QString firstGradient = QStringLiteral("gradient1");

// Rounds each side to the nearest pixel: 100.4 by 50.5 points at scale 2 gives 201 by 101.
QSize pixelSizeFor(const QSizeF& points, qreal scale) {
    return QSize(int(std::lround(points.width() * scale)), int(std::lround(points.height() * scale)));
}

}  // namespace

BackgroundViewController::BackgroundViewController(StateManager& state, const AppServices& services,
                                                   QWidget* parent)
    : ToolController(ToolKind::background, state, services, parent) {
    backgroundImageView_ = new platform::ImageView(this);
    backgroundImageView_->hide();
    imageView()->raise();  // the picture lies over the gradient
    const QImage first = GradientPictures::picture(firstGradient);
    backgroundImageView_->setImage(first);
}

BackgroundViewController::~BackgroundViewController() {
    platform::consoleLine(QStringLiteral("DEBUG: BackgroundViewController released"));
}

void BackgroundViewController::setBackgroundImage(const QImage& image) {
    adoptImage(image);
}

void BackgroundViewController::setGradientSource(GradientSource source) {
    gradientSource_ = std::move(source);
}

QImage BackgroundViewController::gradient(const QString& name, const QSize& pixelSize) const {
    return gradientSource_ ? gradientSource_(name, pixelSize) : GradientPictures::picture(name, pixelSize);
}

void BackgroundViewController::viewDidLoad() {
    // Layout runs before observation, so an addBackground command only arrives once the views have
    // their frames.
    services().scheduler.mainAfter(setUpDelay, this, [this] {
        layoutBackgroundViews();
        observeToolNotifications();
    });
}

void BackgroundViewController::layoutBackgroundViews() {
    // Set on the empty-picture path too, so isLaidOut tells only that layout ran.
    laidOut_ = true;
    const QImage original = originalImage();
    // A picture without area has no aspect: it counts as no picture rather than giving a NaN frame.
    const QSizeF points = original.deviceIndependentSize();
    if (original.isNull() || points.width() <= 0 || points.height() <= 0) {
        imageView()->setGeometry(rect());
        backgroundImageView_->setGeometry(rect());
        return;
    }
    const QSizeF fitted = fittedImageRect(points).size();
    // Full fitted width but 0.7 of its height, centred: a 300 by 200 fit in a 400 by 600 view
    // gives a 300 by 140 frame at (50, 230).
    QRectF frame(QPointF(0, 0), QSizeF(fitted.width(), pictureHeightFactor * fitted.height()));
    frame.moveCenter(QRectF(rect()).center());
    backgroundImageView_->show();
    imageView()->show();
    imageView()->raise();
    imageView()->setGeometry(frame.toRect());
    // The shadowed image replaces the shown one only when the filter rendered it; otherwise the
    // plain picture stays.
    if (imageView()->hasImage()) {
        const QImage shadowed = applyShadow(imageView()->image(), shadowColour, shadowRadius, shadowOffset);
        if (!shadowed.isNull()) imageView()->setImage(shadowed);
    }
    backgroundImageView_->setGeometry(rect());
}

QImage BackgroundViewController::applyShadow(const QImage& image, const QColor& colour, double radius,
                                             const QSizeF& offset) {
    // Each failure, a null input, an unknown filter or a null result, yields a null image for the
    // caller to ignore.
    if (image.isNull()) return {};
    const platform::ImageFilters::NamedFilter filter =
        platform::ImageFilters::byName(QStringLiteral("CIShadowEffect"));
    if (!filter) return {};
    const QImage output = filter(image, {{QStringLiteral("inputColor"), colour},
                                         {QStringLiteral("inputRadius"), radius},
                                         {QStringLiteral("inputOffset"), offset}});
    if (output.isNull()) return {};
    QImage rendered = output;
    // A ratio of 1 makes the output's pixel size its displayed size.
    rendered.setDevicePixelRatio(1);
    return rendered;
}

void BackgroundViewController::addBackground() {
    // With no current picture there is nothing to put a background behind, and the shown gradient
    // is left as it is.
    if (stateManager().currentImage().isNull()) return;
    const QString name = rawValue(stateManager().backgroundOption());
    const QSizeF bounds = QSizeF(rect().size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the gradient is rendered at one pixel per point.
    const qreal scale = screen ? screen->devicePixelRatio() : 1;
    // Rendered at the size it is shown at, so nothing is enlarged.
    const QImage picture = gradient(name, pixelSizeFor(bounds, scale));
    if (picture.isNull()) return;
    // Brought to the view's bounds; a null result leaves the previous gradient shown.
    const QImage stretched = resizedToSize(picture, bounds);
    if (!stretched.isNull()) backgroundImageView_->setImage(stretched);
}

void BackgroundViewController::handleToolCommand(ToolCommand command,
                                                 const platform::Notification& notification) {
    // Only addBackground is handled here; every other command goes on to the base tool.
    if (command == ToolCommand::addBackground)
        addBackground();
    else
        ToolController::handleToolCommand(command, notification);
}

}  // namespace lumaveil
