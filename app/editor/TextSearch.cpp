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
    return core(boxText).toLower() == needle;
}

}  // namespace lumaveil
