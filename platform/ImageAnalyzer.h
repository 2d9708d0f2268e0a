#pragma once

#include "ImageAnalysisInteraction.h"
#include "TextObservation.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QObject;


namespace platform {

// Live-text analysis of an image. It never recognises on its own: the tools already recognise each
// image once, and the analysis is built from those observations.
class ImageAnalyzer {
public:
    // Whether this machine can analyse images: at least one recognition model is installed. The first
    // answer looks through the models' folder, so the window asks through checkSupport.
    static bool isSupported();
    // The same answer, given on the main thread while `context` lives: at once when it is known, else
    // once a worker has found it.
    static void checkSupport(QObject* context, std::function<void(bool supported)> done);
    // Test hook: force the answer; nothing restores the real check.
    static void setSupportedForTesting(std::optional<bool> supported);

    static ImageAnalysis analysis(const std::vector<TextObservation>& observations);
};

}  // namespace platform
