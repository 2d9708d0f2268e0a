#pragma once

#include <QList>
#include <QStringView>

namespace quaystone {

// The pieces a text is counted or walked in.
enum class TextUnit { lines, paragraphs, composedCharacterSequences, words, sentences };

// Splits texts into user-perceived pieces. Characters, words and sentences are ICU segments (one
// Unicode version for segments and the emoji property); lines and paragraphs end at their terminators,
// not at ICU's line-break opportunities, which are places a line may wrap.
class TextSegments {
public:
    TextSegments() = delete;

    // Extended grapheme clusters, in order.
    static QList<QStringView> characters(QStringView text);
    // The segments of `unit`, in order. Words leave out the segments between words (spaces,
    // punctuation); a line or paragraph leaves out its terminator, and a final terminator starts
    // no empty piece.
    static QList<QStringView> segments(QStringView text, TextUnit unit);
    // The Unicode scalars of the text; a lone surrogate counts as its own code unit.
    static QList<char32_t> scalars(QStringView text);
};

}  // namespace quaystone
