/*
 * Answers whether the machine supports analysis, builds the analysis text from recognition results
 * already made, and reads codes on a pool of their own. The test override wins over the cached
 * answer in both support checks.
 */
#include "ImageAnalyzer.h"

#include "CodeReader.h"
#include "TextRecognizer.h"
#include "WorkerPools.h"

#include <QStringList>
#include <QtConcurrent>

#include <atomic>

namespace platform {
namespace {
std::optional<bool> supportedOverride;
// Set once by whichever check finishes first; two first checks racing each look and store the same
// answer.
std::atomic<int> knownSupport{-1};  // -1 until the first answer
}

bool ImageAnalyzer::isSupported(TextRecognizer& recognizer) {
    if (supportedOverride) return *supportedOverride;
    if (const int known = knownSupport.load(); known >= 0) return known == 1;
    const bool installed = !recognizer.installedModels().isEmpty();
    knownSupport = installed ? 1 : 0;
    return installed;
}

void ImageAnalyzer::checkSupport(TextRecognizer& recognizer, QObject* context, std::function<void(bool supported)> done) {
    if (supportedOverride) return done(*supportedOverride);
    if (const int known = knownSupport.load(); known >= 0) return done(known == 1);
    // The answer comes on the context's thread; if the context is gone first, done is not called.
    recognizer.installedModelsInBackground().then(context, [done = std::move(done)](const QStringList& models) {
        knownSupport = models.isEmpty() ? 0 : 1;
        done(!models.isEmpty());
    });
}

void ImageAnalyzer::setSupportedForTesting(std::optional<bool> supported) { supportedOverride = supported; }

ImageAnalysis ImageAnalyzer::analysis(const std::vector<TextObservation>& observations) {
    QStringList lines;
    // Each observation's top candidate becomes one line; an observation with no candidates adds
    // none. The codes stay empty here.
    for (const TextObservation& observation : observations)
        if (!observation.candidates.empty()) lines << observation.candidates.front().string();
    return {lines.join(QLatin1Char('\n')), {}};
}

void ImageAnalyzer::findCodes(const QImage& image, QObject* context, CodesFound done,
                              StillWanted stillWanted) {
    // A pool of its own: reading codes never waits behind text recognition. Two threads, so a picture that
    // takes its whole budget leaves the next one a thread.
    QtConcurrent::run(&workerPool("code-reading", 2),
                      [image, stillWanted = std::move(stillWanted)]() -> std::vector<MachineReadableCode> {
                          // A picture closed while it waited in the queue is dropped unread.
                          if (stillWanted && !stillWanted()) return {};
                          return CodeReader::read(image, CodeReader::defaultBudget, stillWanted);
                      })
        .then(context,
              [done = std::move(done)](std::vector<MachineReadableCode> codes) { done(std::move(codes)); });
}

}  // namespace platform
