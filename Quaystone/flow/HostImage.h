#pragma once

#include <QImage>
#include <QString>

namespace quaystone {

// An image asset of the host app by name, from its compiled-in resources: ":/<name>" itself, or with
// ".png" or ".svg" added. Drawings are rendered at `size` when one is given. Null when none loads.
QImage hostImage(const QString& name, QSize size = {});

}  // namespace quaystone
