#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// One reading of a recognised text line. Boxes are normalised (0..1) with the origin at the bottom
// left, like the line's own box.
class TextCandidate {
public:
    // The box of the characters [start, end) of `string`, or none when the recogniser can't place them.
    using RangeBox = std::function<std::optional<QRectF>(qsizetype start, qsizetype end)>;

    TextCandidate() = default;
    TextCandidate(QString string, double confidence, RangeBox rangeBox);

    const QString& string() const { return string_; }
    // 0..1
    double confidence() const { return confidence_; }
    // Positions are QString indices into string(); an empty or out-of-range range has no box.
    std::optional<QRectF> boundingBox(qsizetype start, qsizetype end) const;

private:
    QString string_;
    double confidence_ = 0;
    RangeBox rangeBox_;
};

}  // namespace platform
