/*
 * Empties a clipboard by replacing its text and its MIME data with empty ones, then clearing it.
 */
#include "Pasteboard.h"

#include <QClipboard>
#include <QMimeData>

namespace quaystone {

void Pasteboard::clear(QClipboard* clipboard) {
    clipboard->setText(QString());
    clipboard->setMimeData(new QMimeData);
    clipboard->clear();
}

}  // namespace quaystone
