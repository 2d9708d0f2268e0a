#pragma once

#include "platform/TextRecognizer.h"

#include <QStringList>

namespace platform {

// The recogniser the app uses (engines kept warm), made on first use and kept for the process.
TextRecognizer& defaultTextRecognizer();

// Starts what the default recogniser needs for `codes` (its engines, the line reader's worker) on a
// background thread and returns at once, so the first picture is read at full speed.
void warmUpDefaultTextRecognizer(const QStringList& codes);

}  // namespace platform
