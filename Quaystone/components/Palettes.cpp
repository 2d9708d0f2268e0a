/*
 * Holds two fixed lists of colour texts, each built once, on the first call, as a function-local
 * static. The language guarantees that one-time build even when first calls run concurrently. The
 * lists are returned by reference, so every caller shares the same list. Entry i of the hashed
 * list is entry i + 1 of the flat list, upper-cased with "#" in front.
 */
#include "Palettes.h"

namespace quaystone {

const QStringList& flatPalette() {
    static const QStringList palette{
        QStringLiteral("e84393"), QStringLiteral("1abc9c"), QStringLiteral("16a085"),
        QStringLiteral("2ecc71"), QStringLiteral("27ae60"), QStringLiteral("3498db"),
        QStringLiteral("2980b9"), QStringLiteral("9b59b6"), QStringLiteral("8e44ad"),
        QStringLiteral("f1c40f"), QStringLiteral("f39c12"), QStringLiteral("e67e22"),
        QStringLiteral("d35400"), QStringLiteral("e74c3c"), QStringLiteral("c0392b"),
        QStringLiteral("34495e"), QStringLiteral("2c3e50"),
    };
    return palette;
}

const QStringList& flatPaletteHashed() {
    static const QStringList palette{
        QStringLiteral("#1ABC9C"), QStringLiteral("#16A085"), QStringLiteral("#2ECC71"),
        QStringLiteral("#27AE60"), QStringLiteral("#3498DB"), QStringLiteral("#2980B9"),
        QStringLiteral("#9B59B6"), QStringLiteral("#8E44AD"), QStringLiteral("#F1C40F"),
        QStringLiteral("#F39C12"), QStringLiteral("#E67E22"), QStringLiteral("#D35400"),
        QStringLiteral("#E74C3C"), QStringLiteral("#C0392B"),
    };
    return palette;
}

}  // namespace quaystone
