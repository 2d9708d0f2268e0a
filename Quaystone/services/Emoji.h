#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Emoji tests on one character (an extended grapheme cluster) and on texts. The emoji property is
// ICU's, which the character segments also come from, so both follow one Unicode version. Note that
// the property also holds for the digits, "#" and "*"; the threshold below keeps those out on their own.
namespace quaystone {

// The first scalar has the emoji property and lies above U+238C.
bool isSimpleEmoji(QStringView character);
// More than one scalar, the first with the emoji property (keycaps, flags, modified emoji).
bool isCombinedIntoEmoji(QStringView character);
bool isEmoji(QStringView character);

// Exactly one character, and that one an emoji.
bool isSingleEmoji(QStringView text);
bool containsEmoji(QStringView text);
// Not empty, and every character an emoji.
bool containsOnlyEmoji(QStringView text);
// The emoji characters, in text order.
QStringList emojis(QStringView text);
QString emojiString(QStringView text);
QList<char32_t> emojiScalars(QStringView text);

}  // namespace quaystone
