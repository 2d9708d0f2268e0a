/*
 * Maps each recognition language to the code passed to text recognition and to the Tesseract model
 * that reads it. recognitionCode is the single mapping; recognitionCodes applies it to a list and
 * tesseractLanguage looks the code up in the model table.
 */
#include "DetectionSettings.h"

#include "recognition/RecognitionModels.h"

namespace lumaveil {

QString recognitionCode(DetectLanguage language) {
    // One case per enumerator of DetectLanguage.
    switch (language) {
        case DetectLanguage::enUS: return QStringLiteral("en-US");
        case DetectLanguage::frFR: return QStringLiteral("fr-FR");
        case DetectLanguage::itIT: return QStringLiteral("it-IT");
        case DetectLanguage::deDE: return QStringLiteral("de-DE");
        case DetectLanguage::esES: return QStringLiteral("es-ES");
        case DetectLanguage::ptBR: return QStringLiteral("pt-BR");
        case DetectLanguage::zhHans: return QStringLiteral("zh-Hans");
        case DetectLanguage::zhHant: return QStringLiteral("zh-Hant");
        case DetectLanguage::yueHans: return QStringLiteral("yue-Hans");
        case DetectLanguage::yueHant: return QStringLiteral("yue-Hant");
        case DetectLanguage::koKR: return QStringLiteral("ko-KR");
        case DetectLanguage::jaJP: return QStringLiteral("ja-JP");
        case DetectLanguage::ruRU: return QStringLiteral("ru-RU");
        case DetectLanguage::ukUA: return QStringLiteral("uk-UA");
        case DetectLanguage::thTH: return QStringLiteral("th-TH");
        case DetectLanguage::viVT: return QStringLiteral("vi-VT");
    }
    // Reached only for a value outside the enumerators, which gets an empty code.
    return {};
}

QStringList recognitionCodes(const std::vector<DetectLanguage>& languages) {
    QStringList codes;
    // Keeps the given order and length: duplicates stay, so the priority order of the list reaches
    // recognition unchanged.
    for (DetectLanguage language : languages) codes.append(recognitionCode(language));
    return codes;
}

QString tesseractLanguage(DetectLanguage language) {
    // For example frFR becomes "fr-FR" and is looked up by its code; when the table has no model
    // for the code, the table's fallback model is used instead.
    return platform::RecognitionModels::forCode(recognitionCode(language)).value_or(platform::RecognitionModels::fallback());
}

}  // namespace lumaveil
