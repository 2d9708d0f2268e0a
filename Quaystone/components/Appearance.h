#pragma once

#include <QObject>

#include <optional>

namespace quaystone {

enum class ColorScheme { light, dark };

// The one light/dark switch every library colour resolves against. Qt 6.4 has no colour-scheme
// hint, so without an override the application palette decides; tests set the override.
class Appearance : public QObject {
    Q_OBJECT
public:
    static Appearance& shared();

    static ColorScheme current();
    static void setOverride(std::optional<ColorScheme> scheme);
    static std::optional<ColorScheme> override();

signals:
    // Widgets that cache resolved colours refresh on this: on an override change, and on an
    // application palette change while no override is set.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Appearance() = default;
    std::optional<ColorScheme> override_;
};

}  // namespace quaystone
