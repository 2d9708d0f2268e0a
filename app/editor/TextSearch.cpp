#include "TextSearch.h"

namespace lumaveil {

namespace {
bool isAround(QChar c) {
    return c.isPunct() || c.isSymbol() || c.isSpace();
}
}  // namespace

QString TextSearch::core(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAround(text.at(begin))) ++begin;
    while (end > begin && isAround(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

bool TextSearch::matches(const QString& boxText, const QString& searchText, DetectStrategy strategy) {
    const QString needle = core(searchText).toLower();
    if (needle.isEmpty()) return false;
    if (strategy == DetectStrategy::perLine) return boxText.toLower().contains(needle);
    const QString word = boxText.toLower();
    if (core(word) == needle) return true;
    // A token the screen shows without a space ("DATABASE_URL=postgres://app:s3cret@db") is one word:
    // a search for one of its parts (the password, the host) finds it, whole. A part starts and ends
    // at the word's ends or at a sign; "_" and "-" join a name ("svc_pay"), so they end none.
    auto boundary = [&](qsizetype at) {
        if (at < 0 || at >= word.size()) return true;
        const QChar c = word.at(at);
        return isAround(c) && c != QLatin1Char('_') && c != QLatin1Char('-');
    };
    for (qsizetype at = word.indexOf(needle); at >= 0; at = word.indexOf(needle, at + 1))
        if (boundary(at - 1) && boundary(at + needle.size())) return true;
    return false;
}

}  // namespace lumaveil
