/*
 * Converts between hex text and the RGB, HSB and HSL component sets that Color keeps as doubles.
 * Parsing trims non-alphanumeric characters from both ends, scans the hex digits, and picks a
 * channel layout by the trimmed text's grapheme count. Formatting clamps each component and rounds
 * it to 0...255. The HSL and HSB conversions work in 0...1, with hue as a fraction of a turn.
 */
#include "ColorConversions.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quaystone {

namespace {

// Combining marks are kept as well, so trimming never cuts a mark off the character it belongs to.
bool keptAtEdge(char32_t cp) {
    if (QChar::isLetterOrNumber(cp)) return true;
    switch (QChar::category(cp)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

QString trimNonAlphanumerics(const QString& text) {
    // Working in code points means a surrogate pair is tested as one character.
    const QList<uint> cps = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = cps.size();
    while (begin < end && !keptAtEdge(cps[begin])) ++begin;
    while (end > begin && !keptAtEdge(cps[end - 1])) --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + begin, end - begin);
}

// Clusters, not code units, decide the layout. An empty text gives 0, which falls to the default
// case.
qsizetype graphemeCount(const QString& text) {
    if (text.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

// Only ASCII digits count, so full-width digits end the scan.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// A hexadecimal scan that stops at the first non-digit and accepts a leading 0x; no digits is 0.
std::uint64_t scanHex(const QString& text) {
    qsizetype i = 0;
    // The prefix is skipped only when a digit follows it: "0x" alone stops at the x and scans as
    // 0.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        i = 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) break;
        // More than 16 digits saturate at the maximum instead of wrapping.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            return std::numeric_limits<std::uint64_t>::max();
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return value;
}

long channel255(double component) {
    // A stored colour must read back: out-of-range and not-a-number components never reach the text.
    const double c = std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
    // The scaling is done in float before rounding. For example, 0.5 gives 127.5, which rounds to
    // 128 (hex 80).
    const float scaled = static_cast<float>(c) * 255.0f;
    return std::lround(scaled);
}

}  // namespace

Color::RGB hexComponents(const QString& text) {
    const QString trimmed = trimNonAlphanumerics(text);
    const std::uint64_t v = scanHex(trimmed);
    std::uint64_t a = 0, r = 0, g = 0, b = 0;
    switch (graphemeCount(trimmed)) {
        case 8:
            // Alpha comes first: "80FF0000" gives a = 128 and r = 255. "0xFFFFFF" is also 8
            // graphemes, so the prefix is skipped and v = 0xFFFFFF, which gives a = 0 and white
            // channels.
            a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            break;
        case 6:
            // "0xFFFF" is 6 graphemes with v = 0xFFFF, so r = 0 and g = b = 255.
            a = 255, r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
            break;
        case 3:
            // Multiplying by 17 repeats each nibble: "f80" gives r = 255, g = 136 and b = 0.
            a = 255, r = ((v >> 8) & 0xF) * 17, g = ((v >> 4) & 0xF) * 17, b = (v & 0xF) * 17;
            break;
        default:
            a = 1, r = 1, g = 1, b = 0;
            break;
    }
    // Each of the three known layouts leaves every channel at 255 or below, so the results lie in
    // 0...1.
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

QString hexString(bool alpha, double red, double green, double blue, double alpha_) {
    if (alpha)
        return QString::asprintf("%02lX%02lX%02lX%02lX", channel255(red), channel255(green), channel255(blue),
                                 channel255(alpha_));
    return QString::asprintf("%02lX%02lX%02lX", channel255(red), channel255(green), channel255(blue));
}

// t is wrapped once into 0...1. The channel then rises from p to q in the first sixth, holds q
// until one half, falls back until two thirds, and stays p after that.
double hueToChannel(double t, double p, double q) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return p + (q - p) * 6 * t;
    if (2 * t < 1) return q;
    if (3 * t < 2) return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

Color::RGB hslToRGB(double h, double s, double l, double a) {
    // With zero saturation the colour is a grey: every channel equals the lightness.
    if (s == 0) return {l, l, l, a};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // For example, l = 0.5 and s = 1 give q = 1 and p = 0. At h = 0, red uses t = 1/3 and gets q =
    // 1, while green uses t = 0 and gets p = 0.
    return {hueToChannel(h + 1.0 / 3.0, p, q), hueToChannel(h, p, q), hueToChannel(h - 1.0 / 3.0, p, q), a};
}

Color::HSL rgbToHSL(const Color::RGB& c) {
    const double mx = std::max({c.red, c.green, c.blue});
    const double mn = std::min({c.red, c.green, c.blue});
    const double l = (mx + mn) / 2;
    // Black and greys get hue 0 and saturation 0.
    if (l <= 0) return {0, 0, l, c.alpha};
    const double d = mx - mn;
    if (d <= 0) return {0, 0, l, c.alpha};
    // Saturation is scaled by the distance from mid lightness: for l above 0.5 it divides by 2 -
    // mx - mn.
    const double s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    const double rc = (mx - c.red) / d, gc = (mx - c.green) / d, bc = (mx - c.blue) / d;
    double h = 0;
    // The order of these tests decides ties: red first, then green. Pure red gets hue 1.
    if (c.red == mx)
        h = c.green == mn ? 5 + bc : 1 - gc;
    else if (c.green == mx)
        h = c.blue == mn ? 1 + rc : 3 - bc;
    else
        h = c.red == mn ? 3 + gc : 5 - rc;
    // Dividing by 6 turns sectors into a fraction of a turn. Pure green (0,1,0) takes the 1 + rc
    // branch: rc = 1, so h = 2 and the hue is 1/3.
    return {h / 6, s, l, c.alpha};
}

Color::HSB rgbToHSB(const Color::RGB& c) {
    const double mx = std::max({c.red, c.green, c.blue});
    const double mn = std::min({c.red, c.green, c.blue});
    const double d = mx - mn;
    // Black has saturation 0, which avoids dividing by zero.
    const double s = mx > 0 ? d / mx : 0;
    double h = 0;  // greys have hue 0, not "undefined"
    if (d > 0) {
        if (c.red == mx)
            h = (c.green - c.blue) / d;
        else if (c.green == mx)
            h = 2 + (c.blue - c.red) / d;
        else
            h = 4 + (c.red - c.green) / d;
        h /= 6;
        // Hues past red towards magenta come out negative and are wrapped. (1, 0, 0.5) gives -0.5
        // / 6 = -1/12, which becomes 11/12.
        if (h < 0) h += 1;
    }
    return {h, s, mx, c.alpha};
}

Color::RGB hsbToRGB(const Color::HSB& c) {
    const double v = c.brightness, s = c.saturation;
    if (s == 0) return {v, v, v, c.alpha};
    const double h6 = (c.hue - std::floor(c.hue)) * 6;  // wrapped, so the sector is always 0...5
    int sector = static_cast<int>(std::floor(h6));
    const double f = h6 - sector;
    // Rounding can bring h6 up to 6; that maps back to the red sector.
    if (sector >= 6) sector = 0;
    // With hue 0.5 the sector is 3 and f = 0, so q = v. With s = v = 1 the result is (0, 1, 1).
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, c.alpha};
        case 1:
            return {q, v, p, c.alpha};
        case 2:
            return {p, v, t, c.alpha};
        case 3:
            return {p, q, v, c.alpha};
        case 4:
            return {t, p, v, c.alpha};
        default:
            return {v, p, q, c.alpha};
    }
}

}  // namespace quaystone
