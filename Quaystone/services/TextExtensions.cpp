/*
 * Implements the text helpers declared in the header. Most work on the Unicode scalars or grapheme
 * clusters from TextSegments and rebuild UTF-16 through fromScalars, so filtering and trimming
 * never split a surrogate pair. The Base64 helpers pass through the strict UTF-8 checks here and
 * hand the input back when a step fails. Title casing goes to ICU, link detection to one regular
 * expression, hashing to the digest service.
 */
#include "services/TextExtensions.h"

#include "services/Base64.h"
#include "services/Digest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

#include <unicode/ustring.h>

namespace quaystone {

namespace {

// A scalar at or above U+10000 becomes a surrogate pair; anything else, including a lone surrogate
// that scalars() kept as its own unit, is one code unit, so scalars() then fromScalars() gives the
// text back unchanged.
QString fromScalars(const QList<char32_t>& scalars) {
    QString result;
    result.reserve(scalars.size());
    for (char32_t scalar : scalars) {
        if (QChar::requiresSurrogates(scalar)) {
            result.append(QChar(QChar::highSurrogate(scalar)));
            result.append(QChar(QChar::lowSurrogate(scalar)));
        } else {
            result.append(QChar(static_cast<char16_t>(scalar)));
        }
    }
    return result;
}

QString filteredScalars(const QString& text, const CharacterSet& keep) {
    QList<char32_t> kept;
    for (char32_t scalar : TextSegments::scalars(text))
        if (keep.contains(scalar)) kept.append(scalar);
    return fromScalars(kept);
}

// ICU is called twice: first with no buffer to learn the length, which reports
// U_BUFFER_OVERFLOW_ERROR as its normal outcome, then into a string of exactly that size, since
// "ß" needs two units for "Ss". The empty locale name selects the root rules; any other error
// returns the character unchanged.
QString titleCased(QStringView character) {
    const auto* source = reinterpret_cast<const UChar*>(character.utf16());
    const auto length = static_cast<int32_t>(character.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = u_strToTitle(nullptr, 0, source, length, nullptr, "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return character.toString();
    QString result(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    u_strToTitle(reinterpret_cast<UChar*>(result.data()), needed, source, length, nullptr, "", &status);
    return U_FAILURE(status) ? character.toString() : result;
}

// A high surrogate followed by a low one is skipped as a pair; any other surrogate unit, a high
// one at the end or a low one alone, counts as lone.
bool hasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// \A and \z anchor the whole text, so anything before or after a link stops the match; the static
// is compiled once and reused.
const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A(?:[A-Za-z][A-Za-z0-9+.\-]*://\S+|www\.[^\s./]+\.\S+|[^\s@]+@[^\s@.]+(?:\.[^\s@.]+)+)\z)"));
    return pattern;
}

}  // namespace

qsizetype count(const QString& text, TextUnit unit) {
    return TextSegments::segments(text, unit).size();
}

qsizetype quickCount(const QString& text, TextUnit unit) {
    return count(text, unit);
}

// The rest is appended from the first cluster's length, so a letter with a combining accent (two
// units) is cased whole; empty text comes back as is.
QString capitalizingFirstLetter(const QString& text) {
    const QList<QStringView> characters = TextSegments::characters(text);
    if (characters.isEmpty()) return text;
    return titleCased(characters.first()) + text.mid(characters.first().size());
}

QString lowercasingFirstLetter(const QString& text) {
    const QList<QStringView> characters = TextSegments::characters(text);
    if (characters.isEmpty()) return text;
    return characters.first().toString().toLower() + text.mid(characters.first().size());
}

// translate takes a C string, so the key goes in as UTF-8; with no entry it returns that source
// text.
QString localized(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("Localizable", utf8.constData());
}

QString localizedText(const QString& key) {
    return localized(key);
}

// A translation equal to the key counts as missing, so a key translated to itself also gives the
// fallback.
QString localized(const QString& key, const QString& fallback) {
    const QString translation = localizedText(key);
    return translation == key ? fallback : translation;
}

std::optional<QByteArray> strictUtf8Data(QStringView text) {
    if (hasLoneSurrogate(text)) return std::nullopt;
    return text.toUtf8();
}

// The stateless decoder treats a sequence cut off at the end as an error instead of waiting for
// more bytes.
std::optional<QString> strictUtf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString base64Encoded(const QString& text) {
    const std::optional<QByteArray> bytes = strictUtf8Data(text);
    return bytes ? QString::fromLatin1(bytes->toBase64()) : text;
}

// Each failing step returns the input: a lone surrogate, Latin-1 bytes that are not strict Base64,
// or decoded bytes that are not UTF-8.
QString base64Decoded(const QString& text) {
    if (hasLoneSurrogate(text)) return text;
    const std::optional<QByteArray> bytes = strictBase64Decoded(text.toLatin1());
    if (!bytes) return text;
    return strictUtf8Text(*bytes).value_or(text);
}

QByteArray utf8Data(const QString& text) {
    return text.toUtf8();
}

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(digestBytes(DigestAlgorithm::sha256, text.toUtf8()).toHex());
}

std::optional<QUrl> url(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    QUrl address(text, QUrl::StrictMode);
    if (!address.isValid()) return std::nullopt;
    return address;
}

// The second loop stops at `first`, so a text of only white space gives empty; for "  a " first is
// 2 and last 3, leaving "a".
QString trimmed(const QString& text) {
    const CharacterSet space = CharacterSet::whitespacesAndNewlines();
    const QList<char32_t> scalars = TextSegments::scalars(text);
    qsizetype first = 0;
    qsizetype last = scalars.size();
    while (first < last && space.contains(scalars[first])) ++first;
    while (last > first && space.contains(scalars[last - 1])) --last;
    return fromScalars(scalars.mid(first, last - first));
}

QString straightQuotes(const QString& text) {
    QString result = text;
    return result.replace(QChar(0x2019), QChar(u'\'')).replace(QChar(0x2018), QChar(u'\''));
}

QString removingCharacters(const QString& text, const QString& characters) {
    return filteredScalars(text, CharacterSet::characters(characters).inverted());
}

QString keepingCharacters(const QString& text, const CharacterSet& set) {
    return filteredScalars(text, set);
}

bool matches(const QString& text, const QString& pattern) {
    const QRegularExpression expression(pattern);
    return expression.isValid() && expression.match(text).hasMatch();
}

// QString::contains finds an empty needle in any text, hence the explicit check.
bool containsIgnoringCase(const QString& text, const QString& needle) {
    return !needle.isEmpty() && text.contains(needle, Qt::CaseInsensitive);
}

// There is no such check here: an empty string among the needles makes the result true for any
// text.
bool containsAny(const QString& text, const QStringList& needles) {
    for (const QString& needle : needles)
        if (text.contains(needle)) return true;
    return false;
}

bool isAlphanumeric(const QString& text) {
    const CharacterSet alphanumerics = CharacterSet::alphanumerics();
    for (char32_t scalar : TextSegments::scalars(text))
        if (!alphanumerics.contains(scalar)) return false;
    return true;
}

bool boolValue(const QString& text) {
    const QString lower = text.toLower();
    return lower == u"1" || lower == u"yes" || lower == u"true";
}

std::optional<QUrl> linkURL(const QString& text) {
    if (!linkPattern().match(text).hasMatch()) return std::nullopt;
    return url(text);
}

// Upper-casing first lets "us" work like "US"; 'A' (0x41) plus the offset is U+1F1E6. The limit
// test keeps each sum at or below U+10FFFF.
QString flagEmoji(const QString& text) {
    constexpr char32_t regionalIndicatorOffset = 0x1F1A5;
    constexpr char32_t lastScalar = 0x10FFFF;
    QList<char32_t> scalars = TextSegments::scalars(text.toUpper());
    for (char32_t& scalar : scalars)
        if (scalar <= lastScalar - regionalIndicatorOffset) scalar += regionalIndicatorOffset;
    return fromScalars(scalars);
}

// Positions count grapheme clusters, not code units. The remainder takes the dividend's sign, so
// every -3 inserts at the same positions as 3; with 3, "abcdef" becomes "abc", separator, "def".
QString inserting(const QString& text, const QString& separator, qint64 every) {
    QString result;
    qint64 position = 0;
    for (QStringView character : TextSegments::characters(text)) {
        // `every` 0 must never reach the remainder; position is never negative, so no INT64_MIN % -1.
        if (position != 0 && every != 0 && position % every == 0) result += separator;
        result += character;
        ++position;
    }
    return result;
}

}  // namespace quaystone
