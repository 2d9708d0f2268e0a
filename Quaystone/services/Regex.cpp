/*
 * Runs a global match and flattens the whole text of each match, and its groups that took part,
 * into one list.
 */
#include "services/Regex.h"

#include <QRegularExpression>

namespace quaystone {

QStringList Regex::matches(const QString& pattern, const QString& text) {
    const QRegularExpression expression(pattern);
    if (!expression.isValid()) return {};
    QStringList result;
    QRegularExpressionMatchIterator iterator = expression.globalMatch(text);
    while (iterator.hasNext()) {
        const QRegularExpressionMatch match = iterator.next();
        // Group 0 is the whole match. capturedStart is negative only for a group that took no
        // part, so a group that matched empty text is still appended.
        for (int group = 0; group <= expression.captureCount(); ++group)
            if (match.capturedStart(group) >= 0) result.append(match.captured(group));
    }
    return result;
}

}  // namespace quaystone
