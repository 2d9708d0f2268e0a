#pragma once

#include "MachineReadableCode.h"

#include <QImage>

#include <vector>

namespace platform {

// Finds the machine-readable codes in a picture: QR, Micro QR, Data Matrix, Aztec, PDF417 and the
// common one-dimensional barcodes, several in one picture, light on dark as well as dark on light.
// A code that can't be read whole (damaged, cut off at the edge, too small) is left out; reading never
// fails loudly. Blocking and thread-safe: call it off the main thread.
class CodeReader {
public:
    CodeReader() = delete;

    static std::vector<MachineReadableCode> read(const QImage& image);
};

}  // namespace platform
