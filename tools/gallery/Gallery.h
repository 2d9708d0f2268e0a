#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace gallery {

// One screen a gallery program writes: the name of its PNG, without the extension, and how to build it,
// laid out, shown where the program shows it and settled, ready to grab. The contrast tests build the
// very same widgets.
struct Screen {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// A gallery program's screens, in the order it writes them, on what they need kept while they are built
// and shown (a state, the services, a clock): the gallery outlives every screen made from it. Each screen
// sets up what it shows itself, so any one can be made alone. The screens resolve their colours in the
// current appearance.
class Gallery {
public:
    virtual ~Gallery() = default;
    virtual QList<Screen> screens() = 0;
};

}  // namespace gallery
