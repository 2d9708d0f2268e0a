#pragma once

#include "services/Digest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace quaystone {

// The digest of some bytes, with the three renderings the library hands out.
class DigestValue {
public:
    DigestValue(DigestAlgorithm algorithm, QByteArrayView input);

    DigestAlgorithm algorithm() const { return algorithm_; }
    // Upper-case hexadecimal, two digits per byte.
    QString digestHex() const;
    std::vector<std::uint8_t> digestBytes() const;
    QByteArray digestData() const { return bytes_; }

private:
    DigestAlgorithm algorithm_;
    QByteArray bytes_;
};

// Any bytes as upper-case hexadecimal without separators; empty bytes give empty text.
QString hexDigits(QByteArrayView bytes);

}  // namespace quaystone
