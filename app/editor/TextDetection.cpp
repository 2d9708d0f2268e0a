/*
 * Turns text recognition observations into boxes in image pixels, plus a point size for the markup
 * tools. detect does the shared work: it rejects a null image, derives the point size from the
 * shortest qualifying observation, then cuts one box per word or one per line. detectWords,
 * detectLines and drawBoundingBoxes differ only in strategy and size factor, and the last also
 * paints the boxes on a copy of the image.
 */
#include "TextDetection.h"

#include "platform/Console.h"
#include "platform/SystemColors.h"
#include "platform/TextRecognizer.h"

#include <QPainter>

#include <cmath>

namespace lumaveil {
namespace {

QSizeF sizeOf(const QImage& image) { return QSizeF(image.width(), image.height()); }

void append(const QRectF& normalized, const QSizeF& imageSize, QString word, qsizetype start, qsizetype end,
            std::vector<DetectedRect>& rects) {
    rects.push_back({imageRectFromNormalized(normalized, imageSize), std::move(word), start, end});
}

std::optional<Detection> detect(const std::vector<platform::TextObservation>& observations, const QImage& image,
                                double pointSize, DetectStrategy strategy, double factor) {
    if (image.isNull()) return std::nullopt;
    const QSizeF size = sizeOf(image);
    Detection detection{{}, pointSize};
    // The factor scales the normalised height to pixels. In a 1000 pixel tall image, a smallest
    // height of 0.02 gives 20 per word and 40 per line; with no qualifying observation the given
    // point size stays.
    if (const auto height = smallestTextHeight(observations, size.height()))
        detection.pointSize = factor * size.height() * *height;
    // Named and behind the debug switch: a bare number on the console told a user nothing.
    platform::consoleLine(QStringLiteral("DEBUG: recognised text point size %1").arg(detection.pointSize, 0, 'f', 1));
    for (const auto& observation : observations) {
        if (strategy == DetectStrategy::perLine)
            appendLineRect(observation, size, detection.rects);
        else
            appendWordRects(observation, size, detection.rects);
    }
    return detection;
}

}  // namespace

QRectF imageRectFromNormalized(const QRectF& normalized, const QSizeF& imageSize) {
    const QRectF r = platform::imageRectForNormalizedRect(normalized, static_cast<int>(imageSize.width()),
                                                          static_cast<int>(imageSize.height()));
    // Flips the vertical axis using the exact height: in an image 200 high, a rect at y 150 and 20
    // tall lands at y 200 - 150 - 20 = 30.
    return {r.x(), imageSize.height() - r.y() - r.height(), r.width(), r.height()};
}

void appendWordRects(const platform::TextObservation& observation, const QSizeF& imageSize,
                     std::vector<DetectedRect>& rects) {
    const auto top = observation.topCandidates(1);
    if (top.empty()) return;
    const platform::TextCandidate& candidate = top.front();
    const QString& text = candidate.string();
    qsizetype position = 0;
    // Only the space character separates words, and empty parts are skipped. The inner loop walks
    // position over the spaces so each word's range matches its place in the reading; "  ab cd"
    // gives ab at 2 to 4 and cd at 5 to 7.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (position < text.size() && text.at(position) == QLatin1Char(' ')) ++position;
        const qsizetype end = position + word.size();
        // The zero rect keeps the word in the list, so words and boxes stay one to one even when a
        // range can't be placed.
        const QRectF box = candidate.boundingBox(position, end).value_or(QRectF(0, 0, 0, 0));
        append(box, imageSize, word, position, end, rects);
        position = end;
    }
}

void appendLineRect(const platform::TextObservation& observation, const QSizeF& imageSize,
                    std::vector<DetectedRect>& rects) {
    const auto top = observation.topCandidates(1);
    if (top.empty()) return;
    append(observation.boundingBox, imageSize, top.front().string(), 0, 0, rects);
}

std::optional<double> smallestTextHeight(const std::vector<platform::TextObservation>& observations,
                                         double imageHeight) {
    std::optional<double> smallest;
    for (const auto& observation : observations) {
        const double height = observation.boundingBox.height();
        // Skips NaN or infinite heights and lines under one pixel; for example, 0.004 in a 200
        // pixel image is 0.8 pixels.
        if (!std::isfinite(height) || height * imageHeight < 1.0) continue;
        const auto top = observation.topCandidates(1);
        if (top.empty() || top.front().string().trimmed().isEmpty()) continue;
        if (!smallest || height < *smallest) smallest = height;
    }
    return smallest;
}

std::optional<Detection> detectWords(const std::vector<platform::TextObservation>& observations, const QImage& image,
                                     double pointSize) {
    return detect(observations, image, pointSize, DetectStrategy::perWord, 1.0);
}

std::optional<Detection> detectLines(const std::vector<platform::TextObservation>& observations, const QImage& image,
                                     double pointSize) {
    return detect(observations, image, pointSize, DetectStrategy::perLine, 2.0);
}

std::optional<DrawnBoxes> drawBoundingBoxes(const std::vector<platform::TextObservation>& observations,
                                            const QImage& image, DetectStrategy strategy, double pointSize) {
    auto detection = detect(observations, image, pointSize, strategy, 1.0);
    if (!detection) return std::nullopt;
    // Always at scale 1: boxes, markups and history share the image's pixel space.
    QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        QImage source = image;
        // A device pixel ratio of 1 on the copy makes drawImage paint one source pixel per canvas
        // pixel, so a high-density image stays aligned with the boxes.
        source.setDevicePixelRatio(1);
        painter.drawImage(QPointF(0, 0), source);
        QColor orange = platform::SystemColors::systemOrange();
        // At half opacity, the text under each box stays visible.
        orange.setAlphaF(0.5);
        for (const DetectedRect& box : detection->rects) painter.fillRect(box.rect, orange);
    }
    return DrawnBoxes{std::move(*detection), std::move(canvas)};
}

}  // namespace lumaveil
