/*
 * Implements the widget modifiers: each sets a property, size, spacing, graphics effect or event
 * filter on the widget and returns what the caller should place. Effects go through withEffect,
 * which uses the widget's single effect slot or, when that slot is taken, a new ModifierHost.
 * Event filters are QObject children of their widget, so they are destroyed with it. Version-gated
 * modifiers check OperatingSystemVersion through atLeast on every call.
 */
#include "ViewModifiers.h"

#include "ModifierHost.h"
#include "PressedEffect.h"
#include "RoundedClipEffect.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>

#include <cmath>

namespace quaystone {

namespace {

QWidget* withEffect(QWidget* view, QGraphicsEffect* effect) {
    // A widget holds only one graphics effect. When the slot is taken, a ModifierHost built from
    // the view receives the new effect, and the caller must place the host instead.
    QWidget* target = view->graphicsEffect() ? new ModifierHost(view) : view;
    target->setGraphicsEffect(effect);
    return target;
}

int px(double v) {
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}

std::function<bool(const QUrl&)>& urlOpener() {
    // One replaceable opener serves the whole process and is looked up at click time, so
    // setUrlOpener also affects links already made.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

// 18.0 sorts below 18.0.0 as QVersionNumber compares; trailing zeros must not matter.
bool atLeast(int major, int minor) {
    return OperatingSystemVersion::current().normalized() >= QVersionNumber(major, minor).normalized();
}

class TapFilter : public QObject {
public:
    TapFilter(QWidget* view, std::function<void()> single, std::function<void()> doubleTap)
        : QObject(view), single_(std::move(single)), double_(std::move(doubleTap)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter's parent is its widget; events for any other object pass through untouched.
        auto* view = static_cast<QWidget*>(parent());
        if (watched != view) return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            // A left-button release counts only inside the widget, so dragging off before letting
            // go cancels the tap. In a double click, the second release also calls the single
            // action.
            if (e->button() == Qt::LeftButton && view->rect().contains(e->position().toPoint()) && single_)
                single_();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && double_) double_();
        }
        // The event is never consumed, so the widget still handles its own clicks.
        return false;
    }

private:
    std::function<void()> single_, double_;
};

class SizeReader : public QObject {
public:
    SizeReader(QWidget* view, std::function<void(QSizeF)> write) : QObject(view), write_(std::move(write)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each resize or show queues one write, even when the size has not changed.
        if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // Never during the layout pass that measured it: one hop through the event loop.
            QPointer<QWidget> view = static_cast<QWidget*>(parent());
            QMetaObject::invokeMethod(
                this,
                [view, write = write_] {
                    // The call is queued on the reader, so it is dropped if the widget, and the
                    // reader with it, is gone; the QPointer check covers the same case.
                    if (view) write(QSizeF(view->size()));
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QSizeF)> write_;
};

}  // namespace

QWidget* rowSpacing(QListView* list, double spacing) {
    list->setSpacing(px(spacing));
    return list;
}

QBoxLayout* rowSpacing(QBoxLayout* layout, double spacing) {
    layout->setSpacing(px(spacing));
    return layout;
}

QWidget* squareFrame(QWidget* view, double size) {
    return frameOfSize(view, QSizeF(size, size));
}

QWidget* frameOfSize(QWidget* view, QSizeF size) {
    // Both sizes are rounded with px, so 10.5 by 20.4 becomes 11 by 20.
    view->setFixedSize(px(size.width()), px(size.height()));
    if (auto* label = qobject_cast<QLabel*>(view)) label->setAlignment(Qt::AlignCenter);
    return view;
}

QWidget* continuousCornerRadius(QWidget* view, double radius) {
    return cornerRadius(view, radius, allCorners);
}

QWidget* cornerRadius(QWidget* view, double radius, Corners corners) {
    return withEffect(view, new RoundedClipEffect(RoundedCorner{radius, corners}));
}

QWidget* roundedBorder(QWidget* view, const Color& color, double radius) {
    auto* effect = new RoundedClipEffect(RoundedCorner{radius, allCorners});
    effect->setBorder(color);
    return withEffect(view, effect);
}

PressedEffect* pressedEffectOf(QWidget* view) {
    return qobject_cast<PressedEffect*>(view->graphicsEffect());
}

QWidget* pressedEffect(QWidget* view, bool isPressed) {
    // An existing PressedEffect on this widget is reused, so repeated calls on the returned widget
    // only flip its state.
    if (PressedEffect* effect = pressedEffectOf(view)) {
        effect->setPressed(isPressed);
        return view;
    }
    auto* effect = new PressedEffect;
    QWidget* target = withEffect(view, effect);
    effect->setPressed(isPressed);
    return target;
}

QWidget* conditionallyHidden(QWidget* view, bool hidden) {
    // Hidden views keep their place, as they do in a stack.
    QSizePolicy policy = view->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    view->setSizePolicy(policy);
    // Only a view this modifier hid is shown again; anything else stays as it was.
    constexpr const char* hiddenHere = "quaystoneConditionallyHidden";
    if (hidden) {
        view->setProperty(hiddenHere, true);
        view->hide();
    } else if (view->property(hiddenHere).toBool()) {
        view->setProperty(hiddenHere, QVariant());
        // A parentless widget is not shown, because show() would open it as a top-level window.
        if (view->parentWidget()) view->show();
    }
    return view;
}

QWidget* onSingleAndDoubleTap(QWidget* view, std::function<void()> singleTap,
                              std::function<void()> doubleTap) {
    view->installEventFilter(new TapFilter(view, std::move(singleTap), std::move(doubleTap)));
    return view;
}

void setUrlOpener(std::function<bool(const QUrl&)> opener) {
    // An empty function restores the desktop-services default.
    urlOpener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QWidget* webLink(QWidget* view, const QUrl& url) {
    view->setCursor(Qt::PointingHandCursor);
    // Only a single-tap action is given, so double clicks do nothing extra.
    view->installEventFilter(new TapFilter(
        view, [url] { urlOpener()(url); }, nullptr));
    return view;
}

QWidget* readSize(QWidget* view, std::function<void(QSizeF)> write) {
    view->installEventFilter(new SizeReader(view, std::move(write)));
    return view;
}

QWidget* inverseMask(QWidget* view, InverseMaskEffect::MaskPainter mask) {
    return withEffect(view, new InverseMaskEffect(std::move(mask)));
}

QWidget* inlineNavigationTitle(QWidget* view) {
    view->setProperty("quaystoneNavigationTitleInline", true);
    return view;
}

QWidget* noAutocapitalization(QWidget* view) {
    view->setInputMethodHints(view->inputMethodHints() | Qt::ImhNoAutoUppercase);
    return view;
}

QWidget* presentationCornerRadiusIfAvailable(QWidget* view, double radius) {
    // Below 16.4 the widget is returned unchanged.
    if (atLeast(16, 4)) view->setProperty(presentationCornerRadiusProperty, radius);
    return view;
}

QWidget* widgetContainerBackground(QWidget* view, const std::function<QWidget*()>& content) {
    // The host takes the view's old parent, and adding the view to the stacked layout reparents it
    // into the host.
    auto* host = new QWidget(view->parentWidget());
    auto* stack = new QStackedLayout(host);
    // StackAll shows every page at once, and lowering the background puts it behind the view.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(view);
    if (QWidget* background = content ? content() : nullptr) {
        stack->addWidget(background);
        background->lower();
    }
    stack->setCurrentWidget(view);
    // The property is set either way and records whether 17.0 is met.
    host->setProperty(widgetContainerBackgroundProperty, atLeast(17, 0));
    return host;
}

WidgetConfiguration promptsForUserConfigurationIfAvailable(WidgetConfiguration configuration) {
    // Works on a copy; below 18.0 the configuration comes back as it was passed.
    if (atLeast(18, 0)) configuration.promptsForUserConfiguration = true;
    return configuration;
}

}  // namespace quaystone
