/*
 * Wraps a widget in a margin-free single-item layout under the widget's former parent. It copies
 * the widget's size policy, and its size when fixed, so the host takes the widget's place in a
 * layout.
 */
#include "ModifierHost.h"

#include <QVBoxLayout>

namespace quaystone {

ModifierHost::ModifierHost(QWidget* content) : QWidget(content->parentWidget()), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    setSizePolicy(content->sizePolicy());
    if (content->minimumSize() == content->maximumSize()) setFixedSize(content->minimumSize());
}

}  // namespace quaystone
