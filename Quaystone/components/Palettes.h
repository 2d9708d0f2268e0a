#pragma once

#include <QStringList>

namespace quaystone {

// 17 lower-case six-digit texts without "#", e84393 first.
const QStringList& flatPalette();
// The same colours without the first and the last two, upper case with "#": 14 texts.
const QStringList& flatPaletteHashed();

}  // namespace quaystone
