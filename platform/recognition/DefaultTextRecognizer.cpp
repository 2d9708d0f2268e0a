/*
 * Hands out one shared TwoStageTextRecognizer and warms its models up on a background worker.
 */
#include "recognition/DefaultTextRecognizer.h"

#include "TwoStageTextRecognizer.h"

#include "platform/WorkerPools.h"

namespace platform {
namespace {
TwoStageTextRecognizer& recognizer() {
    static auto* shared = new TwoStageTextRecognizer;  // lives as long as the process
    return *shared;
}
}  // namespace

TextRecognizer& defaultTextRecognizer() { return recognizer(); }

void warmUpDefaultTextRecognizer(const QStringList& codes) {
    // Warm-up runs on a one-worker pool at lowered thread priority, so the caller returns at once.
    workerPool("recognition-warm-up", 1).start([codes] {
        lowerThisThreadsPriority();
        recognizer().warmUp(codes);
    });
}

}  // namespace platform
