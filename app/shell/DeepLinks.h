#pragma once

#include "tools/AppServices.h"

#include <QString>

namespace lumaveil {

class StateManager;

// Links of the app's own scheme, as the share hand-off and the desktop open them:
//   lumaveil://open                            -> "CheckClipboardForSharedImage" 0.3 s later
//   lumaveil://shared-image?category=<raw>     -> the tool category, on the next turn of the loop
// Scheme, host, key and value are compared exactly, letter case included; anything else is ignored.
namespace DeepLinks {

inline const QString scheme = QStringLiteral("lumaveil");
inline constexpr double openDelaySeconds = 0.3;

// Takes the link's text as it arrived (QUrl would lower-case scheme and host). The delays run on the
// services' scheduler and the check is posted on their centre.
void handleIncomingURL(const QString& rawUrl, StateManager& state, const AppServices& services);

// Sets the state's category when `value` is a category's raw value.
void setCategory(const QString& value, StateManager& state);

// The scheme and host as written in `rawUrl`, without any case folding; empty when absent.
QString rawScheme(const QString& rawUrl);
QString rawHost(const QString& rawUrl);

// Outside text made safe for one console line: control characters escaped, length capped.
QString loggable(const QString& text);

}  // namespace DeepLinks
}  // namespace lumaveil
