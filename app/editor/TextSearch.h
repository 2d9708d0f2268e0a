#pragma once

#include "DetectionSettings.h"

#include <QString>

namespace lumaveil {

// Whether a recognised box answers a search. Letter case never counts, nor punctuation around a word
// ("tomatoes;" answers "tomatoes"). A word box matches the whole search text; a line box (the per-line
// strategy) matches when the line contains it. A search of nothing but punctuation or spaces matches
// nothing.
struct TextSearch {
    static bool matches(const QString& boxText, const QString& searchText, DetectStrategy strategy);
    // The text without the punctuation, symbols and spaces around it.
    static QString core(const QString& text);
};

}  // namespace lumaveil
