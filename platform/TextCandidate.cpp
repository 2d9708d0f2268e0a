/*
 * Stores one reading of a line and forwards valid character-range box queries to the recogniser's
 * callback.
 */
#include "TextCandidate.h"

#include <utility>

namespace platform {

TextCandidate::TextCandidate(QString string, double confidence, RangeBox rangeBox)
    : string_(std::move(string)), confidence_(confidence), rangeBox_(std::move(rangeBox)) {}

std::optional<QRectF> TextCandidate::boundingBox(qsizetype start, qsizetype end) const {
    // With string "abc", the ranges (0, 4) and (2, 2) both get no box.
    if (!rangeBox_ || start < 0 || end > string_.size() || start >= end) return std::nullopt;
    return rangeBox_(start, end);
}

}  // namespace platform
