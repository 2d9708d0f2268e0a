#pragma once

#include <QColor>
#include <QString>

namespace platform {
class UserDefaults;
}

namespace lumaveil {

class StateManager;

// The stored settings the root view copies into the editor state each time it appears.
namespace StoredPreferences {

// A stored six-digit colour read back: blanks trimmed, every "#" dropped, the rest read as one hex
// number (an optional "0x"), red, green and blue from its three lowest bytes, fully opaque. Text without
// hex digits is black; a number too large for 64 bits reads as all bits set.
QColor colorFromStoredHex(const QString& text);

// The stored hex text of a colour: six upper-case digits, no "#".
QString storedHex(const QColor& color);

// "savedDetecLanguages" (display names joined by ","; unknown names dropped, repeats kept) and the
// four markup colours, into `state`. Absent keys give the defaults: all languages, black, green,
// blue and black.
void loadInto(StateManager& state, const platform::UserDefaults& defaults);

}  // namespace StoredPreferences
}  // namespace lumaveil
