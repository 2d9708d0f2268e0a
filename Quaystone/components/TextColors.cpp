#include "TextColors.h"

#include "Color.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace quaystone {

namespace {

// Lives as the label's child and watches its palette.
class LegiblyDimmed : public QObject {
public:
    explicit LegiblyDimmed(QWidget* label) : QObject(label) {
        apply(label);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void apply(QWidget* label) {
        const QPalette& palette = label->palette();
        const QColor dimmed = Color::fromQColor(palette.color(QPalette::PlaceholderText))
                                  .legibleOn(palette.color(QPalette::Window), Appearance::current());
        // The palette change this makes comes back here with nothing left to change.
        if (palette.color(QPalette::WindowText) != dimmed) setTextColor(label, dimmed);
    }
};

}  // namespace

void setTextColor(QWidget* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void dimTextLegibly(QWidget* label) {
    new LegiblyDimmed(label);
}

}  // namespace quaystone
