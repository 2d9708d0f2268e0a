/*
 * Declares the host view for the scan tool. It takes the image, a text recognizer, the shared
 * state and the app services.
 */
#pragma once

#include "AppServices.h"

#include "ToolHostView.h"

#include "editor/StateManager.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class ScanViewController;

// Hosts the scan tool in the editor area.
class ScanView : public ToolHostView {
    Q_OBJECT
public:
    ScanView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
             const AppServices& services, QWidget* parent = nullptr);

    // Returns the host's controller already typed as the scan controller.
    ScanViewController* controller() const;
};

}  // namespace lumaveil
