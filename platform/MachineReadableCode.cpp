/*
 * Turns a decoded code's kind into its common name. It turns its content into a link only when
 * that content is a single-line, strictly parsed address with a web, mail or phone scheme.
 */
#include "MachineReadableCode.h"

#include <QStringList>

namespace platform {

QString MachineReadableCode::kindName(Kind kind) {
    switch (kind) {
        case Kind::qrCode: return QStringLiteral("QR Code");
        case Kind::microQrCode: return QStringLiteral("Micro QR Code");
        case Kind::dataMatrix: return QStringLiteral("Data Matrix");
        case Kind::aztec: return QStringLiteral("Aztec");
        case Kind::pdf417: return QStringLiteral("PDF417");
        case Kind::ean13: return QStringLiteral("EAN-13");
        case Kind::ean8: return QStringLiteral("EAN-8");
        case Kind::upcA: return QStringLiteral("UPC-A");
        case Kind::upcE: return QStringLiteral("UPC-E");
        case Kind::code128: return QStringLiteral("Code 128");
        case Kind::code39: return QStringLiteral("Code 39");
        case Kind::code93: return QStringLiteral("Code 93");
        case Kind::codabar: return QStringLiteral("Codabar");
        case Kind::itf: return QStringLiteral("ITF");
        case Kind::dataBar: return QStringLiteral("GS1 DataBar");
        case Kind::dataBarExpanded: return QStringLiteral("GS1 DataBar Expanded");
    }
    // Reached only for a value outside the enumerators, such as an integer cast to Kind; it gives
    // an empty name.
    return {};
}

QUrl MachineReadableCode::link() const {
    // Only whole addresses of the kinds a desktop opens; a word that merely parses as a relative URL is text.
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("tel")};
    const QString text = content.trimmed();
    // A payload that spans lines is never taken as one address, so it gives no link even if a line
    // looks like one.
    if (text.contains(QLatin1Char('\n'))) return {};
    const QUrl url(text, QUrl::StrictMode);
    // The scheme is compared in lower case, so an uppercase scheme in the content still matches.
    if (!url.isValid() || !schemes.contains(url.scheme().toLower())) return {};
    // The prefix test covers both http and https, which must name a host; a strictly valid URL
    // with only a path after the scheme is rejected.
    if (url.scheme().startsWith(QLatin1String("http")) && url.host().isEmpty()) return {};
    return url;
}

}  // namespace platform
