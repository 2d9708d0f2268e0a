/*
 * Turns a QUuid into its hyphenated upper-case text and back; the reverse direction first checks
 * the exact 36-character layout, so QUuid::fromString only ever sees that one form.
 */
#include "UuidText.h"

namespace quaystone {

namespace {
bool isHyphenPosition(qsizetype i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}
}  // namespace

QString uuidStringValue(const QUuid& uuid) {
    // WithoutBraces gives the 36-character hyphenated form; toUpper only changes the hex letters.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString uuidRawValue(const QUuid& uuid) {
    return uuidStringValue(uuid);
}

std::optional<QUuid> uuidFromRawValue(const QString& text) {
    if (text.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Positions 8, 13, 18 and 23 must be hyphens and every other position a hex digit of
        // either case, so a braced form fails the length check.
        const bool ok = isHyphenPosition(i) ? text[i] == QLatin1Char('-') : isHexDigit(text[i]);
        if (!ok) return std::nullopt;
    }
    return QUuid::fromString(text);
}

}  // namespace quaystone
