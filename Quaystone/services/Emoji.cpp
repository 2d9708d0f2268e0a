/*
 * Classifies grapheme clusters by their Unicode scalars and ICU's emoji property. The text-level
 * tests split the text into clusters with TextSegments and apply isEmoji to each cluster.
 */
#include "services/Emoji.h"

#include "services/TextSegments.h"

#include <unicode/uchar.h>

namespace quaystone {

namespace {

bool hasEmojiProperty(char32_t scalar) {
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_EMOJI);
}

}  // namespace

bool isSimpleEmoji(QStringView character) {
    const QList<char32_t> scalars = TextSegments::scalars(character);
    // Only the first scalar is tested. The U+238C bound keeps a lone digit, "#" or "*" out, even
    // though ICU gives them the emoji property.
    return !scalars.isEmpty() && hasEmojiProperty(scalars.first()) && scalars.first() > 0x238C;
}

bool isCombinedIntoEmoji(QStringView character) {
    const QList<char32_t> scalars = TextSegments::scalars(character);
    // A keycap, a digit followed by its combining marks, fails isSimpleEmoji but passes here,
    // because the cluster has several scalars.
    return scalars.size() > 1 && hasEmojiProperty(scalars.first());
}

bool isEmoji(QStringView character) {
    return isSimpleEmoji(character) || isCombinedIntoEmoji(character);
}

bool isSingleEmoji(QStringView text) {
    return TextSegments::characters(text).size() == 1 && containsEmoji(text);
}

bool containsEmoji(QStringView text) {
    for (QStringView character : TextSegments::characters(text))
        if (isEmoji(character)) return true;
    return false;
}

bool containsOnlyEmoji(QStringView text) {
    const QList<QStringView> characters = TextSegments::characters(text);
    if (characters.isEmpty()) return false;
    for (QStringView character : characters)
        if (!isEmoji(character)) return false;
    return true;
}

QStringList emojis(QStringView text) {
    QStringList result;
    for (QStringView character : TextSegments::characters(text))
        if (isEmoji(character)) result.append(character.toString());
    return result;
}

QString emojiString(QStringView text) {
    return emojis(text).join(QString());
}

QList<char32_t> emojiScalars(QStringView text) {
    // These are the scalars of the emoji clusters only, joined in text order; any characters
    // between those clusters are dropped.
    return TextSegments::scalars(emojiString(text));
}

}  // namespace quaystone
