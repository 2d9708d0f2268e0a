/*
 * Wraps a binding in one that converts on each read and write, passing on the source's notifier so
 * widgets bound to the wrapper still refresh.
 */
#include "BindingAdapters.h"

#include "ColorConversions.h"
#include "services/IntegerParsing.h"

namespace quaystone {

Binding<QString> asString(const Binding<qint64>& source) {
    return Binding<QString>([source] { return QString::number(source.get()); },
                            [source](const QString& text) { source.set(parseInt(text).value_or(0)); },
                            source.notifier());
}

Binding<Color> asHexColor(const Binding<QString>& source) {
    return Binding<Color>([source] { return Color::hex(source.get()); },
                          [source](const Color& color) {
                              const Color::RGB c = color.rgbaComponents();
                              // Only red, green and blue are written; the colour's opacity is
                              // never stored.
                              source.set(hexString(false, c.red, c.green, c.blue));
                          },
                          source.notifier());
}

}  // namespace quaystone
