#pragma once

#include "TextCandidate.h"

#include <QRectF>

#include <algorithm>
#include <vector>

namespace platform {

// One recognised text line: its box, normalised (0..1) with the origin at the bottom left, and its
// readings, best first.
struct TextObservation {
    QRectF boundingBox;
    std::vector<TextCandidate> candidates;

    std::vector<TextCandidate> topCandidates(int count) const {
        if (count <= 0) return {};
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), candidates.size());
        return {candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n)};
    }
};

}  // namespace platform
