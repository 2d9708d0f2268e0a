#pragma once

#include "OptionTraits.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumaveil {

// One box per word, or one per recognised line.
enum class DetectStrategy { perWord, perLine };

// The recognition languages; the declaration order is the default priority order.
enum class DetectLanguage {
    enUS, frFR, itIT, deDE, esES, ptBR, zhHans, zhHant, yueHans, yueHant, koKR, jaJP, ruRU, ukUA, thTH, viVT
};

template <>
struct OptionTraits<DetectStrategy> {
    static constexpr OptionTable<DetectStrategy, 2> table{{
        {DetectStrategy::perWord, "Detect Per Word"},
        {DetectStrategy::perLine, "Detect Per Line"},
    }};
};

// Raw value = display name, as stored in "savedDetecLanguages".
template <>
struct OptionTraits<DetectLanguage> {
    static constexpr OptionTable<DetectLanguage, 16> table{{
        {DetectLanguage::enUS, "English - United States"},
        {DetectLanguage::frFR, "French - France"},
        {DetectLanguage::itIT, "Italian - Italy"},
        {DetectLanguage::deDE, "German - Germany"},
        {DetectLanguage::esES, "Spanish - Spain"},
        {DetectLanguage::ptBR, "Portuguese - Brazil"},
        {DetectLanguage::zhHans, "Simplified Chinese - China"},
        {DetectLanguage::zhHant, "Traditional Chinese - Taiwan"},
        {DetectLanguage::yueHans, "Cantonese (Simplified)"},
        {DetectLanguage::yueHant, "Cantonese (Traditional)"},
        {DetectLanguage::koKR, "Korean - Korea"},
        {DetectLanguage::jaJP, "Japanese - Japan"},
        {DetectLanguage::ruRU, "Russian - Russia"},
        {DetectLanguage::ukUA, "Ukrainian - Ukraine"},
        {DetectLanguage::thTH, "Thai - Thailand"},
        {DetectLanguage::viVT, "Vietnamese - Vietnam"},
    }};
};

// The code handed to text recognition ("en-US"; Vietnamese is "vi-VT").
QString recognitionCode(DetectLanguage language);
QStringList recognitionCodes(const std::vector<DetectLanguage>& languages);

// The Tesseract model that reads the language, by its file name (see the recognition model table).
QString tesseractLanguage(DetectLanguage language);

}  // namespace lumaveil
