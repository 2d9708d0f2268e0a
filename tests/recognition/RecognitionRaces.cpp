// The recogniser's worker code under ThreadSanitizer: two callers recognise at once, on the band
// path (no line models) and on the line path, with a language list that sends lines to several
// engines. Built only on request, with the recognition sources compiled instrumented:
//
//   cmake --build build --target recognition_races && build/tests/recognition/recognition_races
//
// Exits non-zero when the sanitizer reports a race (its exit code) or a recognition fails.
#include "platform/recognition/TwoStageTextRecognizer.h"
#include "support/TextPage.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <opencv2/core.hpp>

#include <atomic>
#include <cstdio>
#include <thread>

// Qt is not built with the sanitizer and its locks are futexes the sanitizer can't see, so what its
// own thread pool does inside image conversion and scaling reads as races. Only Qt's libraries are
// silenced; every frame of ours is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so.6\n"
           "race:libQt6Gui.so.6\n";
}

namespace {

int runTwoCallers(const char* label, const QImage& image) {
    platform::TwoStageTextRecognizer recognizer(4);
    std::atomic<int> failures = 0;
    auto caller = [&] {
        for (int i = 0; i < 2; ++i) {
            const auto result = recognizer.recognize(image, {"en-US", "ru-RU", "uk-UA"});
            if (!result.ok() || result.observations.empty()) ++failures;
        }
    };
    std::thread a(caller), b(caller);
    a.join();
    b.join();
    std::printf("%s: %d failures\n", label, failures.load());
    return failures.load();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // OpenCV's parallel loops run on TBB's workers, whose locks the sanitizer can't see either: each
    // loop runs on its caller here, and our own threads are checked all the same.
    cv::setNumThreads(0);
    // OpenCV makes its matrix expressions' shared parts on first use, behind a lock of its own the
    // sanitizer can't see either: made here, before the callers race to make them.
    const cv::Mat warm = cv::Mat::zeros(1, 1, CV_32F) > 0.5;
    (void)warm;
    QGuiApplication app(argc, argv);
    const testsupport::TextPage page = testsupport::drawTextPage(
        {"Account number 12345678", "Password hunter2 is secret", "secret word and Secret again", "data is data",
         "Account number 12345678", "Password hunter2 is secret", "secret word and Secret again", "data is data"},
        {.size = {800, 540}});
    int failures = 0;
    {
        // No line models: the band path.
        QTemporaryDir empty;
        const QByteArray saved = qgetenv("LUMAVEIL_RECOGNITION_DATA");
        qputenv("LUMAVEIL_RECOGNITION_DATA", empty.path().toUtf8());
        failures += runTwoCallers("bands", page.image);
        if (saved.isNull()) qunsetenv("LUMAVEIL_RECOGNITION_DATA");
        else qputenv("LUMAVEIL_RECOGNITION_DATA", saved);
    }
    failures += runTwoCallers("lines", page.image);
    return failures == 0 ? 0 : 1;
}
