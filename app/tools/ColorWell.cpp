/*
 * Shows and edits one state colour, picked by the current tool and markup. markupColorBinding
 * turns the category and annotate option into a getter and setter pair over StateManager, or into
 * nothing. color(), paintEvent and the picker each look the binding up afresh, so the well never
 * keeps a colour of its own. The colour and option signals wired in the constructor repaint it. A
 * tap opens a non-native picker, one at a time.
 */
#include "ColorWell.h"

#include "components/FocusRing.h"

#include <QColorDialog>
#include <QConicalGradient>
#include <QPainter>

namespace lumaveil {

std::optional<ColorBinding> markupColorBinding(StateManager& state) {
    StateManager* s = &state;
    // The lambdas capture the StateManager's address and two member pointers, so a binding is
    // usable only while that state object lives.
    auto bind = [s](QColor (StateManager::*get)() const, void (StateManager::*set)(const QColor&)) {
        return ColorBinding{[s, get] { return (s->*get)(); }, [s, set](const QColor& c) { (s->*set)(c); }};
    };
    // Only the annotate category with one of four markups, and the draw category, bind a colour;
    // any other category or markup gives nullopt, which blanks the swatch and makes a tap do
    // nothing.
    switch (state.categoryOption()) {
        case CategoryOption::annotate:
            switch (state.annotateOption()) {
                case MarkupOption::redact:
                    return bind(&StateManager::redactColor, &StateManager::setRedactColor);
                case MarkupOption::highlight:
                    return bind(&StateManager::highlightColor, &StateManager::setHighlightColor);
                case MarkupOption::strikethrough:
                    return bind(&StateManager::strikeColor, &StateManager::setStrikeColor);
                case MarkupOption::underline:
                    return bind(&StateManager::underlineColor, &StateManager::setUnderlineColor);
                default:
                    return std::nullopt;
            }
            return std::nullopt;
        case CategoryOption::draw:
            return bind(&StateManager::brushToolColor, &StateManager::setBrushToolColor);
        default:
            return std::nullopt;
    }
}

ColorWell::ColorWell(StateManager& state, QWidget* parent) : QAbstractButton(parent), state_(state) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Color"));
    quaystone::FocusRing::attach(this);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openPicker);
    // The option signals are here because a change of tool or markup changes which colour is
    // bound, not only its value; qOverload picks the no-argument QWidget::update.
    for (auto signal : {&StateManager::redactColorChanged, &StateManager::highlightColorChanged,
                        &StateManager::strikeColorChanged, &StateManager::underlineColorChanged,
                        &StateManager::brushToolColorChanged, &StateManager::annotateOptionChanged,
                        &StateManager::categoryOptionChanged})
        connect(&state_, signal, this, qOverload<>(&QWidget::update));
}

std::optional<QColor> ColorWell::color() const {
    const auto binding = markupColorBinding(state_);
    if (!binding) return std::nullopt;
    return binding->get();
}

void ColorWell::openPicker() {
    const auto binding = markupColorBinding(state_);
    // dialog_ is a QPointer and the dialog deletes itself on close, so the pointer turns null
    // then; while a picker is open a further tap does nothing.
    if (!binding || dialog_) return;
    dialog_ = new QColorDialog(binding->get(), window());
    dialog_->setOptions(QColorDialog::DontUseNativeDialog);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    // The binding is looked up again on the choice: the markup may have changed meanwhile.
    connect(dialog_, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        // When nothing is bound by the time a colour is chosen, the choice is dropped; otherwise
        // it is stored converted to an RGB colour.
        if (const auto target = markupColorBinding(state_)) target->set(chosen.toRgb());
    });
    dialog_->open();
}

void ColorWell::paintEvent(QPaintEvent*) {
    const auto shown = color();
    // With no bound colour nothing is painted, so the widget shows empty.
    if (!shown) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A colour wheel ring around the chosen colour, as colour wells are drawn.
    const QRectF ring = QRectF(rect()).adjusted(5, 5, -5, -5);
    // The wheel starts at 90 degrees; seven stops at 0, 1/6 … 1 step the hue by 60, and the last
    // stop's hue is 360 % 360 = 0, matching the first so the ring closes without a seam.
    QConicalGradient wheel(ring.center(), 90);
    for (int i = 0; i <= 6; ++i) wheel.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(wheel);
    p.drawEllipse(ring);
    p.setBrush(QColor(Qt::black));
    // The layers are the hue ring, a black disc 3 px in, then the swatch 4.5 px in, leaving a 3 px
    // hue ring and a 1.5 px black line between ring and swatch.
    p.drawEllipse(ring.adjusted(3, 3, -3, -3));
    p.setBrush(*shown);
    p.drawEllipse(ring.adjusted(4.5, 4.5, -4.5, -4.5));
}

}  // namespace lumaveil
