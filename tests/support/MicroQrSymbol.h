#pragma once

// A Micro QR symbol drawn by hand for the tests: the code library's writer can't make one. Only what
// the tests need: version M2, error correction L, numeric content of up to 10 digits, mask 00.

#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

namespace microqr {

constexpr int side = 13;  // M2
constexpr int dataCodewords = 5, ecCodewords = 5;

// GF(256) over x^8 + x^4 + x^3 + x^2 + 1, as Reed-Solomon in QR codes uses.
inline uint8_t multiply(uint8_t a, uint8_t b) {
    int product = 0;
    for (int x = a, y = b; y; y >>= 1, x = (x << 1) ^ ((x & 0x80) ? 0x11D : 0))
        if (y & 1) product ^= x;
    return uint8_t(product);
}

inline std::vector<uint8_t> errorCorrection(const std::vector<uint8_t>& data) {
    // g(x) = (x - a^0)(x - a^1)...(x - a^4), highest coefficient first.
    std::vector<uint8_t> generator{1};
    uint8_t root = 1;
    for (int i = 0; i < ecCodewords; ++i) {
        std::vector<uint8_t> next(generator.size() + 1, 0);
        for (std::size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= multiply(generator[j], root);
        }
        generator = next;
        root = multiply(root, 2);
    }
    std::vector<uint8_t> remainder(data);
    remainder.resize(data.size() + ecCodewords, 0);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const uint8_t factor = remainder[i];
        if (!factor) continue;
        for (std::size_t j = 0; j < generator.size(); ++j) remainder[i + j] ^= multiply(generator[j], factor);
    }
    return {remainder.end() - ecCodewords, remainder.end()};
}

inline std::vector<uint8_t> dataCodewordsFor(const QString& digits) {
    std::vector<bool> bits;
    auto put = [&](int value, int count) {
        for (int i = count - 1; i >= 0; --i) bits.push_back((value >> i) & 1);
    };
    put(0, 1);                   // numeric mode
    put(int(digits.size()), 4);  // character count
    for (int i = 0; i < digits.size(); i += 3) {
        const QString group = digits.mid(i, 3);
        put(group.toInt(), group.size() == 3 ? 10 : group.size() == 2 ? 7 : 4);
    }
    for (int i = 0; i < 5 && int(bits.size()) < dataCodewords * 8; ++i) bits.push_back(false);  // terminator
    while (bits.size() % 8) bits.push_back(false);
    std::vector<uint8_t> codewords;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (int b = 0; b < 8; ++b) byte = (byte << 1) | bits[i + b];
        codewords.push_back(uint8_t(byte));
    }
    for (uint8_t pad = 0xEC; int(codewords.size()) < dataCodewords; pad ^= 0xEC ^ 0x11) codewords.push_back(pad);
    return codewords;
}

// Symbol number 1 (M2-L), mask 00, with its BCH(15,5) check bits, masked.
inline int formatBits() {
    const int data = (1 << 2) | 0;
    int remainder = data << 10;
    for (int bit = 14; bit >= 10; --bit)
        if (remainder & (1 << bit)) remainder ^= 0x537 << (bit - 10);
    return ((data << 10) | remainder) ^ 0x4445;
}

}  // namespace microqr

// The symbol for `digits` (at most 10), `module` pixels per module, with a quiet zone of two modules.
inline QImage drawMicroQr(const QString& digits, int module) {
    using namespace microqr;
    std::array<std::array<int, side>, side> dark{};      // [row][column]
    std::array<std::array<bool, side>, side> fixed{};    // function modules
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) fixed[r][c] = true;  // finder, separator and format area
    for (int i = 0; i < side; ++i) {
        fixed[0][i] = fixed[i][0] = true;
        if (i >= 8) dark[0][i] = dark[i][0] = i % 2 == 0;  // timing
    }
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            dark[r][c] = r == 0 || r == 6 || c == 0 || c == 6 || (r >= 2 && r <= 4 && c >= 2 && c <= 4);
    const int format = formatBits();
    for (int i = 0; i < 8; ++i) dark[8][1 + i] = (format >> (14 - i)) & 1;   // row 8, columns 1 to 8
    for (int i = 0; i < 7; ++i) dark[7 - i][8] = (format >> (6 - i)) & 1;    // column 8, rows 7 up to 1

    std::vector<uint8_t> codewords = dataCodewordsFor(digits);
    const std::vector<uint8_t> ec = errorCorrection(codewords);
    codewords.insert(codewords.end(), ec.begin(), ec.end());
    std::size_t bit = 0;
    bool up = true;
    for (int column = side - 1; column > 0; column -= 2, up = !up)
        for (int step = 0; step < side; ++step) {
            const int row = up ? side - 1 - step : step;
            for (int c : {column, column - 1}) {
                if (fixed[row][c]) continue;
                const bool value = bit < codewords.size() * 8 && ((codewords[bit / 8] >> (7 - bit % 8)) & 1);
                ++bit;
                dark[row][c] = value ^ (row % 2 == 0);  // mask 00
            }
        }

    const int quiet = 2;
    QImage image((side + 2 * quiet) * module, (side + 2 * quiet) * module, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (dark[r][c]) p.fillRect((c + quiet) * module, (r + quiet) * module, module, module, Qt::black);
    return image;
}

}  // namespace testsupport
