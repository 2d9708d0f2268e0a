/*
 * Keeps a fixed table of language-region codes and exposes it as a QStringList built on first use.
 * It maps a language tag to a region through the table's first entry for the tag's leading subtag,
 * so the order of the table decides the answer when a language has several regions.
 */
#include "services/CountryLanguage.h"

#include <array>
#include <string_view>

namespace quaystone {

namespace {

// Order matters because regionCode takes the first entry with a matching language: "en" gives "US"
// and "sr" gives "BA".
constexpr std::array<std::string_view, 210> table = {
    "af-ZA",      "am-ET",      "ar-AE",      "ar-BH",      "ar-DZ",      "ar-EG",       "ar-IQ",
    "ar-JO",      "ar-KW",      "ar-LB",      "ar-LY",      "ar-MA",      "arn-CL",      "ar-OM",
    "ar-QA",      "ar-SA",      "ar-SY",      "ar-TN",      "ar-YE",      "as-IN",       "az-Cyrl-AZ",
    "az-Latn-AZ", "ba-RU",      "be-BY",      "bg-BG",      "bn-BD",      "bn-IN",       "bo-CN",
    "br-FR",      "bs-Cyrl-BA", "bs-Latn-BA", "ca-ES",      "co-FR",      "cs-CZ",       "cy-GB",
    "da-DK",      "de-DE",      "de-AT",      "de-CH",      "de-LI",      "de-LU",       "dsb-DE",
    "dv-MV",      "el-GR",      "en-US",      "en-029",     "en-AU",      "en-BZ",       "en-CA",
    "en-GB",      "en-IE",      "en-IN",      "en-JM",      "en-MY",      "en-NZ",       "en-PH",
    "en-SG",      "en-TT",      "en-ZA",      "en-ZW",      "es-ES",      "es-AR",       "es-BO",
    "es-CL",      "es-CO",      "es-CR",      "es-DO",      "es-EC",      "es-GT",       "es-HN",
    "es-MX",      "es-NI",      "es-PA",      "es-PE",      "es-PR",      "es-PY",       "es-SV",
    "es-US",      "es-UY",      "es-VE",      "et-EE",      "eu-ES",      "fa-IR",       "fi-FI",
    "fil-PH",     "fo-FO",      "fr-FR",      "fr-BE",      "fr-CA",      "fr-CH",       "fr-LU",
    "fr-MC",      "fy-NL",      "ga-IE",      "gd-GB",      "gl-ES",      "gsw-FR",      "gu-IN",
    "ha-Latn-NG", "he-IL",      "hi-IN",      "hr-BA",      "hr-HR",      "hsb-DE",      "hu-HU",
    "hy-AM",      "id-ID",      "ig-NG",      "ii-CN",      "is-IS",      "it-IT",       "it-CH",
    "iu-Cans-CA", "iu-Latn-CA", "ja-JP",      "ka-GE",      "kk-KZ",      "kl-GL",       "km-KH",
    "kn-IN",      "kok-IN",     "ko-KR",      "ky-KG",      "lb-LU",      "lo-LA",       "lt-LT",
    "lv-LV",      "mi-NZ",      "mk-MK",      "ml-IN",      "mn-MN",      "mn-Mong-CN",  "moh-CA",
    "mr-IN",      "ms-BN",      "ms-MY",      "mt-MT",      "nb-NO",      "ne-NP",       "nl-NL",
    "nl-BE",      "nn-NO",      "nso-ZA",     "oc-FR",      "or-IN",      "pa-IN",       "pl-PL",
    "prs-AF",     "ps-AF",      "pt-PT",      "pt-BR",      "qut-GT",     "quz-BO",      "quz-EC",
    "quz-PE",     "rm-CH",      "ro-RO",      "ru-RU",      "rw-RW",      "sah-RU",      "sa-IN",
    "se-SE",      "se-FI",      "se-NO",      "si-LK",      "sk-SK",      "sl-SI",       "sma-NO",
    "sma-SE",     "smj-NO",     "smj-SE",     "smn-FI",     "sms-FI",     "sq-AL",       "sr-Cyrl-BA",
    "sr-Cyrl-CS", "sr-Cyrl-ME", "sr-Cyrl-RS", "sr-Latn-BA", "sr-Latn-CS", "sr-Latn-ME",  "sr-Latn-RS",
    "sv-SE",      "sv-FI",      "sw-KE",      "syr-SY",     "ta-IN",      "te-IN",       "tg-Cyrl-TJ",
    "th-TH",      "tk-TM",      "tn-ZA",      "tr-TR",      "tt-RU",      "tzm-Latn-DZ", "ug-CN",
    "uk-UA",      "ur-PK",      "uz-Cyrl-UZ", "uz-Latn-UZ", "vi-VN",      "wo-SN",       "xh-ZA",
    "yo-NG",      "zh-CN",      "zh-HK",      "zh-MO",      "zh-SG",      "zh-TW",       "zu-ZA",
};

}  // namespace

const QStringList& CountryLanguage::languageRegionCodes() {
    // A function-local static is built once, on the first call, with thread-safe initialisation,
    // so the returned reference stays valid for the rest of the program.
    static const QStringList codes = [] {
        QStringList list;
        list.reserve(static_cast<qsizetype>(table.size()));
        for (std::string_view code : table)
            list.append(QString::fromLatin1(code.data(), qsizetype(code.size())));
        return list;
    }();
    return codes;
}

std::optional<QString> CountryLanguage::regionCode(QStringView code) {
    // SkipEmptyParts drops empty pieces, so "-de" still yields "de"; an empty string, or one made
    // only of hyphens, gives no parts and so no region.
    const QList<QStringView> parts = code.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    // Only the first subtag is used, and the trailing hyphen keeps "ar" from matching "arn-CL".
    // The comparison is case-sensitive, so "EN" finds nothing, and "de-AT" still gives "DE".
    const QString prefix = parts.first().toString() + u'-';
    for (const QString& entry : languageRegionCodes())
        if (entry.startsWith(prefix, Qt::CaseSensitive)) return entry.section(u'-', -1);
    return std::nullopt;
}

}  // namespace quaystone
