#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quaystone {

// A region for a language when only the language is known, from a fixed table of language-region
// tags. The table's order decides: the first entry of a language wins (en gives US, hr gives BA).
class CountryLanguage {
public:
    CountryLanguage() = delete;

    // The 210 tags, in table order.
    static const QStringList& languageRegionCodes();

    // The region of the first tag that starts with the code's language and "-" (case-sensitive). Only
    // the part before the first "-" counts, so "en-GB" gives US; empty parts are skipped first.
    static std::optional<QString> regionCode(QStringView code);
};

}  // namespace quaystone
