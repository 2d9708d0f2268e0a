#pragma once

class QClipboard;

namespace quaystone {

class Pasteboard {
public:
    Pasteboard() = delete;
    // Leaves the clipboard holding nothing: no text, no image, no other data.
    static void clear(QClipboard* clipboard);
};

}  // namespace quaystone
