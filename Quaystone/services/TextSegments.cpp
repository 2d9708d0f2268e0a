/*
 * Splits text into views into the caller's text, so the text must outlive the returned list.
 * Characters, words and sentences come from ICU break iterators; lines and paragraphs come from a
 * scan for terminator characters, and scalars() pairs surrogates by hand.
 */
#include "services/TextSegments.h"

#include <QString>

#include <unicode/ubrk.h>

#include <memory>

namespace quaystone {

namespace {

// The unique_ptr closes the ICU iterator on every return path out of icuSegments, the early
// failure return included.
struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Walks ICU's boundaries; `keep` decides per segment from the rule status of its end boundary.
template <class Keep>
QList<QStringView> icuSegments(QStringView text, UBreakIteratorType type, Keep keep) {
    QList<QStringView> result;
    if (text.isEmpty()) return result;
    UErrorCode status = U_ZERO_ERROR;
    const BreakIterator iterator(ubrk_open(type, "", reinterpret_cast<const UChar*>(text.utf16()),
                                           static_cast<int32_t>(text.size()), &status));
    if (U_FAILURE(status)) return result;
    // ubrk_first is the text start; each ubrk_next gives the end of one segment, and the rule
    // status read right after belongs to that end boundary.
    int32_t start = ubrk_first(iterator.get());
    for (int32_t end = ubrk_next(iterator.get()); end != UBRK_DONE; end = ubrk_next(iterator.get())) {
        if (keep(ubrk_getRuleStatus(iterator.get()))) result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

bool isLineTerminator(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

bool isParagraphTerminator(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2029';
}

// A piece is cut at each terminator, empty ones included, and after the loop only if text remains:
// "a\r\nb\n" gives "a" and "b", and "\n\n" gives two empty pieces.
template <class IsTerminator>
QList<QStringView> terminatedPieces(QStringView text, IsTerminator isTerminator) {
    QList<QStringView> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isTerminator(text[i].unicode())) continue;
        result.append(text.mid(start, i - start));
        // CR LF is one terminator.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) result.append(text.mid(start));
    return result;
}

}  // namespace

QList<QStringView> TextSegments::characters(QStringView text) {
    return icuSegments(text, UBRK_CHARACTER, [](int32_t) { return true; });
}

QList<QStringView> TextSegments::segments(QStringView text, TextUnit unit) {
    switch (unit) {
        case TextUnit::lines:
            return terminatedPieces(text, isLineTerminator);
        case TextUnit::paragraphs:
            return terminatedPieces(text, isParagraphTerminator);
        case TextUnit::composedCharacterSequences:
            return characters(text);
        // Only segments at or above UBRK_WORD_NONE_LIMIT are kept, the range ICU gives letters,
        // numbers, kana and ideographs; spaces and punctuation fall below it.
        case TextUnit::words:
            return icuSegments(text, UBRK_WORD,
                               [](int32_t status) { return status >= UBRK_WORD_NONE_LIMIT; });
        case TextUnit::sentences:
            return icuSegments(text, UBRK_SENTENCE, [](int32_t) { return true; });
    }
    // Reached only for a value outside the enum.
    return {};
}

QList<char32_t> TextSegments::scalars(QStringView text) {
    QList<char32_t> result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            result.append(c.unicode());
        }
    }
    return result;
}

}  // namespace quaystone
