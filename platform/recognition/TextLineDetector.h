#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace cv {
class Mat;
}

namespace platform {

// Finds text lines with a neural segmentation model (a differentiable-binarisation detector):
// every pixel gets a text probability, and each connected region of likely text, grown back to
// the ink it shrank from in training, is a line. It finds what a page-layout analysis misses on
// screenshots: big bold titles, lone digits on badges, status-bar times, words on coloured panels.
//
// The model runs where a probability source runs it (the line reader's worker, on ONNX Runtime: any
// input size, several times faster); without a source, or when it gives nothing, on OpenCV's DNN
// module, one detection at a time, its network for the last input size kept while memory allows.
class TextLineDetector {
public:
    struct Options {
        int maxSide = 960;            // longer side of the model's input, pixels
        double threshold = 0.3;       // text probability of a pixel
        double minScore = 0.5;        // mean probability of a line
        double unclip = 1.6;          // how far a region grows back, in its own area / perimeter
        int minHeight = 3;            // in the model's input pixels
    };

    // An empty or unreadable `modelPath` leaves the detector unavailable; one OpenCV can't read finds
    // nothing when OpenCV runs it.
    explicit TextLineDetector(const QString& modelPath, Options options);
    explicit TextLineDetector(const QString& modelPath) : TextLineDetector(modelPath, Options{}) {}
    ~TextLineDetector();

    bool isAvailable() const { return available_; }

    // Runs the model on the scaled RGB input it is given; answers its text probability as gray
    // levels 0..255 at the input's size, or a null image when it can't.
    using ProbabilitySource = std::function<QImage(const QImage& input)>;
    void setProbabilitySource(ProbabilitySource source) { source_ = std::move(source); }

    // Line boxes in image pixels, top to bottom, then left to right. Empty when unavailable.
    std::vector<QRect> detect(const QImage& image);
    // Gives the kept network's memory back; the next detection sets one up again.
    void release();

    // The model's input for a scaled RGB888 picture into `planes` (3 * width * height floats): its
    // red, green and blue planes one after another, each pixel normalised as the model was trained.
    static void modelInput(const QImage& rgb, float* planes);

    // The lines in a probability map of `mapSize` pixels laid over an image of `imageSize`.
    // Exposed for tests: the post-processing without the model.
    // `lines` with each box of marks that sits on a line joined to it: a small box over the line's
    // width, reaching well into it from above (Thai tone marks stacked over a title's vowels, which
    // the map finds apart from their letters).
    static std::vector<QRect> withMarksJoined(std::vector<QRect> lines);
    static std::vector<QRect> linesFromProbability(const cv::Mat& probability, QSize imageSize,
                                                   const Options& options);

private:
    std::vector<QRect> detectWithNet(const QImage& input, QSize imageSize);
    bool loadModelLocked();
    void releaseLocked();
    struct Net;
    std::unique_ptr<Net> net_;
    std::mutex mutex_;
    ProbabilitySource source_;
    QString modelPath_;
    Options options_;
    bool available_ = false;
    bool modelFailed_ = false;
};

}  // namespace platform
