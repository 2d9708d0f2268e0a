#include "ImageAnalyzer.h"

#include "TesseractTextRecognizer.h"

#include <QStringList>

namespace platform {
namespace {
std::optional<bool> supportedOverride;
}

namespace {
TesseractTextRecognizer& tesseract() {
    static TesseractTextRecognizer* recognizer = new TesseractTextRecognizer;  // lives as long as the process
    return *recognizer;
}
}  // namespace

TextRecognizer& defaultTextRecognizer() { return tesseract(); }

bool ImageAnalyzer::isSupported() {
    if (supportedOverride) return *supportedOverride;
    static const bool installed = !tesseract().installedModels().isEmpty();
    return installed;
}

void ImageAnalyzer::setSupportedForTesting(std::optional<bool> supported) { supportedOverride = supported; }

ImageAnalysis ImageAnalyzer::analysis(const std::vector<TextObservation>& observations) {
    QStringList lines;
    for (const TextObservation& observation : observations)
        if (!observation.candidates.empty()) lines << observation.candidates.front().string();
    return {lines.join(QLatin1Char('\n'))};
}

}  // namespace platform
