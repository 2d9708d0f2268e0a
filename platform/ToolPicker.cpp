/*
 * Provides a tool palette that holds one PencilTool and pushes it to the canvases that observe it.
 * Each window gets one shared picker, made on demand unless a source is set with
 * setSharedPickerSource. Every control builds a changed copy of the current tool and passes it
 * through setSelectedTool. That call syncs the controls, updates the observers and emits
 * selectedToolChanged. The picker is shown while at least one live canvas asks for it. Both lists
 * hold guarded pointers that are pruned before use.
 */
#include "ToolPicker.h"

#include "PencilCanvas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace platform {
namespace {

// An empty source means shared() falls back to the default per-window pickers.
ToolPicker::SharedPickerSource& pickerSource() {
    static ToolPicker::SharedPickerSource source;
    return source;
}

// Keeps one picker per window behind a guarded pointer, so a picker that has been deleted is made
// again on the next call. A null window gets none.
ToolPicker* defaultSharedPicker(QWidget* window) {
    static QHash<QWidget*, QPointer<ToolPicker>> pickers;
    if (!window) return nullptr;
    QPointer<ToolPicker>& picker = pickers[window];
    if (!picker) picker = new ToolPicker(window);
    return picker;
}

struct KindEntry {
    PencilTool::Kind kind;
    const char* label;
};
// Button ids in the kinds group are indexes into this table, which is how the click handler and
// syncControls turn an id into a kind.
constexpr KindEntry kindEntries[] = {
    {PencilTool::Kind::pen, "Pen"},
    {PencilTool::Kind::marker, "Marker"},
    {PencilTool::Kind::pencil, "Pencil"},
    {PencilTool::Kind::eraser, "Eraser"},
};

}  // namespace

ToolPicker::ToolPicker(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(tr("Tools"));
    setObjectName(QStringLiteral("toolPicker"));
    setAutoFillBackground(true);
    buildPalette();
    // Calls the base class directly, since the picker's own setVisible needs a requesting canvas.
    // It stays hidden until a canvas asks.
    QWidget::setVisible(false);
}

ToolPicker* ToolPicker::shared(QWidget* window) {
    return pickerSource() ? pickerSource()(window) : defaultSharedPicker(window);
}

void ToolPicker::setSharedPickerSource(SharedPickerSource source) { pickerSource() = std::move(source); }

const QList<QColor>& ToolPicker::inkColors() {
    static const QList<QColor> colors{QColor(0, 0, 0),     QColor(255, 255, 255), QColor(255, 59, 48),
                                      QColor(255, 204, 0), QColor(52, 199, 89),   QColor(0, 122, 255)};
    return colors;
}

void ToolPicker::buildPalette() {
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    kinds_ = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kindEntries)); ++i) {
        auto* button = new QToolButton(this);
        button->setText(tr(kindEntries[i].label));
        button->setToolTip(tr(kindEntries[i].label));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        kinds_->addButton(button, i);
        column->addWidget(button);
    }
    auto* swatches = new QGridLayout;
    swatches->setSpacing(6);
    column->addLayout(swatches);
    colors_ = new QButtonGroup(this);
    for (int i = 0; i < inkColors().size(); ++i) {
        auto* swatch = new QPushButton(this);
        swatch->setCheckable(true);
        swatch->setToolTip(inkColors()[i].name());
        swatch->setFixedSize(22, 22);
        // The chosen ink gets a ring, as a flat swatch shows no checked state of its own.
        swatch->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid #888;border-radius:11px}"
                                             "QPushButton:checked{border:3px solid #0a84ff}"
                                             "QPushButton:focus{border:3px dotted #ffcc00}")
                                  .arg(inkColors()[i].name()));
        colors_->addButton(swatch, i);
        // Swatches go three to a row, so index 4 lands in row 1, column 1.
        swatches->addWidget(swatch, i / 3, i % 3, Qt::AlignCenter);
    }
    width_ = new QSlider(Qt::Horizontal, this);
    width_->setRange(1, 40);
    width_->setToolTip(tr("Width"));
    column->addWidget(width_);

    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) {
        PencilTool tool = tool_;
        tool.kind = kindEntries[id].kind;
        setSelectedTool(tool);
    });
    connect(colors_, &QButtonGroup::idClicked, this, [this](int id) {
        PencilTool tool = tool_;
        tool.color = inkColors()[id];
        setSelectedTool(tool);
    });
    connect(width_, &QSlider::valueChanged, this, [this](int value) {
        // The width is compared as an integer, because that is what the slider holds.
        if (value == int(tool_.width)) return;
        PencilTool tool = tool_;
        tool.width = value;
        setSelectedTool(tool);
    });
    syncControls();
}

void ToolPicker::syncControls() {
    for (int i = 0; i < int(std::size(kindEntries)); ++i)
        if (kindEntries[i].kind == tool_.kind) kinds_->button(i)->setChecked(true);
    // An ink colour missing from the palette gives -1 here, so the swatch checked before is left
    // as it is.
    const int colorIndex = int(inkColors().indexOf(tool_.color));
    if (colorIndex >= 0) colors_->button(colorIndex)->setChecked(true);
    // Signals are blocked so that setting the slider doesn't call back into setSelectedTool.
    const QSignalBlocker block(width_);
    width_->setValue(int(tool_.width));
}

void ToolPicker::setSelectedTool(const PencilTool& tool) {
    // An unchanged tool leads to no control sync, no canvas updates and no signal.
    if (tool == tool_) return;
    tool_ = tool;
    syncControls();
    prune();
    // Observers are stored as QObject guards, so each one is cast back to a canvas before it gets
    // the tool.
    for (const auto& observer : observers_)
        if (auto* canvas = qobject_cast<PencilCanvas*>(observer.data())) canvas->setTool(tool_);
    emit selectedToolChanged(tool_);
}

void ToolPicker::addObserver(PencilCanvas* canvas) {
    prune();
    if (!canvas || isObservedBy(canvas)) return;
    observers_.append(canvas);
    // A new observer gets the current tool at once instead of waiting for the next change.
    canvas->setTool(tool_);
}

void ToolPicker::removeObserver(PencilCanvas* canvas) {
    observers_.removeIf([canvas](const QPointer<QObject>& p) { return !p || p == canvas; });
}

bool ToolPicker::isObservedBy(const PencilCanvas* canvas) const {
    return std::any_of(observers_.begin(), observers_.end(), [canvas](const auto& p) { return p == canvas; });
}

void ToolPicker::setVisible(bool visible, PencilCanvas* responder) {
    prune();
    if (!responder) return;
    const bool listed = isVisibleFor(responder);
    // Each canvas is listed only once, and UniqueConnection keeps its destroyed signal from being
    // connected twice.
    if (visible && !listed) {
        visibleFor_.append(responder);
        // A canvas that goes away withdraws its request.
        connect(responder, &QObject::destroyed, this, &ToolPicker::forgetCanvas, Qt::UniqueConnection);
    }
    if (!visible && listed) visibleFor_.removeIf([responder](const auto& p) { return p == responder; });
    // Visibility follows the whole list, so hiding for one canvas keeps the picker shown while
    // another still asks for it.
    updateShown();
}

bool ToolPicker::isVisibleFor(const PencilCanvas* responder) const {
    return std::any_of(visibleFor_.begin(), visibleFor_.end(), [responder](const auto& p) { return p == responder; });
}

void ToolPicker::updateShown() {
    prune();
    const bool wanted = !visibleFor_.isEmpty();
    if (wanted == isVisible()) return;
    if (wanted) adjustSize();
    QWidget::setVisible(wanted);
}

void ToolPicker::forgetCanvas(QObject* canvas) {
    // A widget announces its end before its guards are cleared, so match it by address.
    auto same = [canvas](const QPointer<QObject>& p) { return !p || p.data() == canvas; };
    observers_.removeIf(same);
    visibleFor_.removeIf(same);
    // Hides the picker if the canvas that went away was the last one asking for it.
    updateShown();
}

void ToolPicker::prune() {
    // A QPointer turns null when its object is destroyed, so this drops departed canvases from
    // both lists.
    observers_.removeIf([](const QPointer<QObject>& p) { return !p; });
    visibleFor_.removeIf([](const QPointer<QObject>& p) { return !p; });
}

}  // namespace platform
