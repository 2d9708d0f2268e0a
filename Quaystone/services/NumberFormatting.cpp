#include "services/NumberFormatting.h"

#include "services/NumericConversions.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace quaystone {

QString formattedDecimal(double value) {
    const double single = doubleAsFloat(value);
    if (std::isnan(single)) return QStringLiteral("NaN");
    if (std::isinf(single)) return single > 0 ? QStringLiteral("+\u221E") : QStringLiteral("-\u221E");
    // C's printf (not Qt's own) rounds the exact binary value, ties to even, like the platform formatter's
    // default mode.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", single);
    QString text = QString::fromLatin1(buffer);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

QString formattedInteger(qint64 value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

}  // namespace quaystone
