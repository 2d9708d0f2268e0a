#pragma once

#include "services/CharacterSet.h"
#include "services/TextSegments.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The library's operations on texts. None changes its argument and none fails: where the work can't
// be done, each gives the text unchanged, nothing, false or 0, as its comment says.
namespace quaystone {

// How many pieces of `unit` the whole text has (see TextSegments::segments).
qsizetype count(const QString& text, TextUnit unit);
// The same count, for callers that never look at the pieces.
qsizetype quickCount(const QString& text, TextUnit unit);

// The first character title-cased without locale ("ǆx" gives "ǅx", "ßa" gives "Ssa"), the rest unchanged.
QString capitalizingFirstLetter(const QString& text);
// The first character lower-cased, the rest unchanged.
QString lowercasingFirstLetter(const QString& text);

// The translation of `key` from the installed translators (context "Localizable"); the key itself
// when no translator has it.
QString localized(const QString& key);
// The same lookup under the newer name.
QString localizedText(const QString& key);
// The translation, or `fallback` when the lookup gives the key back unchanged.
QString localized(const QString& key, const QString& fallback);

// Standard Base64 (padded, one line) of the UTF-8 bytes; the text itself when it holds a lone
// surrogate and so has no UTF-8 form.
QString base64Encoded(const QString& text);
// Strict Base64 (alphabet, padding and length checked) read as strict UTF-8; the text itself when
// either step fails.
QString base64Decoded(const QString& text);
QByteArray utf8Data(const QString& text);
// The UTF-8 bytes, or nothing for a text with a lone surrogate.
std::optional<QByteArray> strictUtf8Data(QStringView text);
// The text of `bytes` when they are well-formed UTF-8, else nothing.
std::optional<QString> strictUtf8Text(QByteArrayView bytes);
// 64 lower-case hexadecimal digits of the SHA-256 of the UTF-8 bytes.
QString sha256Hex(const QString& text);
// The web address of the text as it stands (no trimming, no encoding), or nothing when it is empty
// or not a valid address.
std::optional<QUrl> url(const QString& text);

// Without white space and line breaks at either end.
QString trimmed(const QString& text);
// Curly single quotation marks (U+2019, U+2018) become apostrophes; double ones stay.
QString straightQuotes(const QString& text);
// Without every scalar that occurs in `characters`.
QString removingCharacters(const QString& text, const QString& characters);
// Only the scalars in `set`.
QString keepingCharacters(const QString& text, const CharacterSet& set);

// Whether `pattern` matches anywhere. The pattern is Perl-compatible (QRegularExpression), not ICU:
// the usual syntax is the same, but ICU's set operations ([[a-z]--[aeiou]], [[:L:]&&...]), its
// \N{NAME} and \X-in-sets forms are not understood, and \b follows PCRE's ASCII word rule unless the
// pattern opts in with (*UCP). An invalid pattern matches nothing.
bool matches(const QString& text, const QString& pattern);
// Case-insensitive search without locale (simple case folding); an empty needle is never found.
bool containsIgnoringCase(const QString& text, const QString& needle);
// Whether any of `needles` occurs, tried in order; false for an empty list.
bool containsAny(const QString& text, const QStringList& needles);
// No scalar outside letters, marks and numbers; true for the empty text.
bool isAlphanumeric(const QString& text);

// True exactly for "1", "yes" and "true" in any letter case, with no spaces around.
bool boolValue(const QString& text);
// The address of the text when the whole text is one link, else nothing. Our link rule (the
// platform's data detector has no counterpart here): a scheme of letters, digits, "+", "." or "-"
// followed by "://" and at least one more character; a host starting "www." with at least one further
// dot; or a mail address (local part "@" domain with a dot). No white space anywhere. The address is
// made from the text as it stands, so "www.example.com" gives a relative address without a scheme.
std::optional<QUrl> linkURL(const QString& text);
// The text upper-cased with every scalar moved up by 0x1F1A5, so letters become regional indicators
// and a two-letter country code its flag. A scalar that would pass U+10FFFF is left as it is.
QString flagEmoji(const QString& text);
// `separator` before every character whose position (from 0) is above 0 and a multiple of `every`;
// `every` 0 inserts nothing, a negative value counts as its absolute value.
QString inserting(const QString& text, const QString& separator, qint64 every);

}  // namespace quaystone
