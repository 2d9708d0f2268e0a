#include "services/Date.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quaystone {
namespace {

// strtod_l needs a locale object; "C" is made once and lives as long as the process.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool startsWithSpaceOrNul(const QByteArray& bytes) {
    return std::strchr(" \t\n\v\f\r", bytes.front()) != nullptr || bytes.front() == '\0';
}

}  // namespace

QString Date::rawValue() const {
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, timeIntervalSinceReferenceDate,
                                            std::chars_format::fixed);
    if (error != std::errc()) return QString();
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (std::isfinite(timeIntervalSinceReferenceDate) && !text.contains(u'.')) text += QLatin1String(".0");
    return text;
}

Date Date::fromRawValue(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || startsWithSpaceOrNul(bytes)) return Date{};
    char* end = nullptr;
    const double seconds = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size()) return Date{};
    // A stored stamp past these bounds is damage, not a date.
    if (!std::isfinite(seconds) || seconds < distantPastSeconds || seconds > distantFutureSeconds)
        return Date{};
    return Date{seconds};
}

}  // namespace quaystone
