#pragma once

#include <QPolygonF>
#include <QString>
#include <QUrl>

namespace platform {

// A code found in a picture: its kind, the text it carries and where it lies (image pixels).
struct MachineReadableCode {
    enum class Kind {
        qrCode,
        microQrCode,
        dataMatrix,
        aztec,
        pdf417,
        ean13,
        ean8,
        upcA,
        upcE,
        code128,
        code39,
        code93,
        codabar,
        itf,
        dataBar,
        dataBarExpanded,
    };

    Kind kind = Kind::qrCode;
    QString content;
    QPolygonF corners;

    // The name people know the kind by ("QR Code", "EAN-13", ...).
    static QString kindName(Kind kind);
    QString kindName() const { return kindName(kind); }
    // The content as an address a browser, mail or phone app would take; empty when it is none.
    // Shown to the user, never opened without their asking.
    QUrl link() const;

    bool operator==(const MachineReadableCode&) const = default;
};

}  // namespace platform
