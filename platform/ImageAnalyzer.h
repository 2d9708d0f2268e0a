#pragma once

#include "ImageAnalysisInteraction.h"
#include "MachineReadableCode.h"
#include "TextObservation.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace platform {
class TextRecognizer;
}


namespace platform {

// Live-text analysis of an image, for two kinds of content: text and machine-readable codes. It never
// recognises text on its own: the tools already recognise each image once, and the text of the analysis
// is built from those observations. The codes it reads itself, off the main thread.
class ImageAnalyzer {
public:
    // Whether this machine can analyse images: `recognizer` has at least one recognition model
    // installed. The first answer looks through the models' folder, so the window asks through
    // checkSupport. The answer is the machine's: it is kept for the process.
    static bool isSupported(TextRecognizer& recognizer);
    // The same answer, given on the main thread while `context` lives: at once when it is known, else
    // once a worker has found it.
    static void checkSupport(TextRecognizer& recognizer, QObject* context, std::function<void(bool supported)> done);
    // Test hook: force the answer; nothing restores the real check.
    static void setSupportedForTesting(std::optional<bool> supported);

    static ImageAnalysis analysis(const std::vector<TextObservation>& observations);

    using CodesFound = std::function<void(std::vector<MachineReadableCode> codes)>;
    // Asked on the worker, before and while it reads: false drops the reading (its picture is no longer
    // open).
    using StillWanted = std::function<bool()>;
    // Reads the codes in `image` on a worker, within the reader's time budget; `done` gets them on the main
    // thread while `context` lives. A picture without a readable code gives an empty list. Pictures are
    // read side by side: a slow one holds up no later one.
    static void findCodes(const QImage& image, QObject* context, CodesFound done,
                          StillWanted stillWanted = {});
};

}  // namespace platform
