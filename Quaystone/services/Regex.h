#pragma once

#include <QString>
#include <QStringList>

namespace quaystone {

// Collects what a regular expression matches. Patterns are Perl-compatible (QRegularExpression); see
// matches() in TextExtensions.h for where that differs from ICU's syntax.
class Regex {
public:
    Regex() = delete;

    // For each match in turn: its whole text, then the text of each capture group that took part. A
    // group that took no part is left out; a group that matched the empty text is kept. An invalid
    // pattern gives the empty list.
    static QStringList matches(const QString& pattern, const QString& text);
};

}  // namespace quaystone
