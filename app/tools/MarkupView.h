#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

#include <QImage>
#include <QPointer>
#include <QKeySequence>
#include <QWidget>

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class MarkupViewController;

// Hosts the markup tool in the editor area.
class MarkupView : public ToolHostView {
    Q_OBJECT
public:
    // Shows or hides the recognised boxes while the tool is on screen.
    static inline const QKeySequence showBoxesShortcut{Qt::CTRL | Qt::Key_B};

    MarkupView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
               const AppServices& services, QWidget* parent = nullptr);

    MarkupViewController* controller() const;
};

}  // namespace lumaveil
