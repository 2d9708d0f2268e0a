/*
 * Holds one lazily made Appearance that filters application events. It reports the light or dark
 * scheme, taking it from an override or else from the palette, and emits changed when the override
 * changes or when the palette changes with no override set.
 */
#include "Appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace quaystone {

Appearance& Appearance::shared() {
    static Appearance* instance = [] {
        auto* a = new Appearance;  // outlives every widget that listens to it
        // Installed only if an application exists at the first call; an instance made earlier
        // never hears palette changes.
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(a);
        return a;
    }();
    return *instance;
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange &&
        !override_)
        emit changed();
    // Returns false so the event still reaches the application.
    return false;
}

ColorScheme Appearance::current() {
    if (const auto forced = shared().override_) return *forced;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ColorScheme::light;
    const QPalette palette = QGuiApplication::palette();
    // Dark when the window background is less light than its text, as in a dark palette.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
               ? ColorScheme::dark
               : ColorScheme::light;
}

void Appearance::setOverride(std::optional<ColorScheme> scheme) {
    Appearance& self = shared();
    // Setting the same value again emits nothing.
    if (self.override_ == scheme) return;
    self.override_ = scheme;
    emit self.changed();
}

std::optional<ColorScheme> Appearance::override() {
    return shared().override_;
}

}  // namespace quaystone
