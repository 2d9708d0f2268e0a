#pragma once

#include "MachineReadableCode.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <vector>

namespace platform {

// Finds the machine-readable codes in a picture: QR, Micro QR, Data Matrix, Aztec, PDF417 and the
// common one-dimensional barcodes, several in one picture, light on dark as well as dark on light.
// A code that can't be read whole (damaged, cut off at the edge, too small) is left out; reading never
// fails loudly. Blocking and thread-safe: call it off the main thread.
//
// A picture from outside may be made to be slow to read (thousands of codes, each a finder to pair with
// every other), so one reading has a time budget: it is checked between the reader's calls, each of which
// sees at most a tile of the picture, and a reading out of time keeps what it found so far.
class CodeReader {
public:
    CodeReader() = delete;

    // A busy screenshot takes well under a second; this leaves room for a slow, loaded machine, and the
    // live-text panel waits no longer for its codes.
    static constexpr std::chrono::milliseconds defaultBudget{5000};
    // Asked on the reading thread between calls: false stops the reading (its picture is gone).
    using StillWanted = std::function<bool()>;

    static std::vector<MachineReadableCode> read(const QImage& image,
                                                 std::chrono::milliseconds budget = defaultBudget,
                                                 StillWanted stillWanted = {});
};

}  // namespace platform
