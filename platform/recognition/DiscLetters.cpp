#include "DiscLetters.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform::DiscLetters {

namespace {
// A disc holds one to three letters: its line is at most this many times as wide as tall.
constexpr double kWidest = 2.6;
constexpr int kLowest = 16;
// A pixel this far from the disc's colour is a mark on it (a letter, the rim, the page).
constexpr int kMark = 40;
// The disc's colour fills at least this share of the box.
constexpr double kDiscShare = 0.4;
// Initials are one to three letters.
constexpr qsizetype kMostInitials = 3;
// In an ink image, paper is this light or lighter.
constexpr double kPaper = 200;
// Letters left alone on the disc are at least this share of the box.
constexpr double kLetterShare = 0.02;
// The marks of a binary picture (255 on 0), each labelled, and which of them reach its edge.
struct Marks {
    cv::Mat labels;
    std::vector<bool> edge;

    explicit Marks(const cv::Mat& marks) {
        const int count = cv::connectedComponents(marks, labels, 8, CV_32S);
        edge.assign(std::size_t(count), false);
        const int last = marks.rows - 1, right = marks.cols - 1;
        for (int x = 0; x < marks.cols; ++x) edge[std::size_t(labels.at<int>(0, x))] = edge[std::size_t(labels.at<int>(last, x))] = true;
        for (int y = 0; y < marks.rows; ++y) edge[std::size_t(labels.at<int>(y, 0))] = edge[std::size_t(labels.at<int>(y, right))] = true;
    }
    bool atEdge(int y, int x) const {
        const int label = labels.at<int>(y, x);
        return label != 0 && edge[std::size_t(label)];
    }
    bool inside(int y, int x) const { return labels.at<int>(y, x) != 0 && !atEdge(y, x); }
    // `picture`'s pixels under the marks reaching the edge, painted `value`.
    void paintEdgeMarks(cv::Mat& picture, uchar value) const {
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x)
                if (atEdge(y, x)) picture.at<uchar>(y, x) = value;
    }
};
}  // namespace

bool clean(QImage& gray, const QRect& area) {
    const QRect box = area & gray.rect();
    if (gray.format() != QImage::Format_Grayscale8 || box.height() < kLowest || box.width() > kWidest * box.height())
        return false;
    cv::Mat whole(gray.height(), gray.width(), CV_8UC1, gray.bits(), std::size_t(gray.bytesPerLine()));
    cv::Mat crop = whole(cv::Rect(box.x(), box.y(), box.width(), box.height()));
    // The disc's colour: the commonest grey, in bins of eight levels.
    std::array<int, 32> bins{};
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x) ++bins[crop.at<uchar>(y, x) / 8];
    const int bin = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
    std::vector<uchar> inBin;
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x)
            if (crop.at<uchar>(y, x) / 8 == bin) inBin.push_back(crop.at<uchar>(y, x));
    std::nth_element(inBin.begin(), inBin.begin() + std::ptrdiff_t(inBin.size() / 2), inBin.end());
    const int disc = inBin[inBin.size() / 2];
    const auto far = [&](int y, int x) { return std::abs(int(crop.at<uchar>(y, x)) - disc) > kMark; };
    int onDisc = 0;
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x) onDisc += far(y, x) ? 0 : 1;
    if (onDisc < kDiscShare * crop.rows * crop.cols) return false;
    // Two or more of the box's corners lie off the disc, on the page around it: a line of text on a
    // page or in a button has its own background there.
    const int last = crop.rows - 1, right = crop.cols - 1;
    if (int(far(0, 0)) + int(far(0, right)) + int(far(last, 0)) + int(far(last, right)) < 2) return false;

    cv::Mat marks(crop.size(), CV_8UC1);
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x) marks.at<uchar>(y, x) = far(y, x) ? 255 : 0;
    const Marks found(marks);
    int letters = 0;
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x) letters += found.inside(y, x) ? 1 : 0;
    if (letters < kLetterShare * crop.rows * crop.cols) return false;
    found.paintEdgeMarks(crop, uchar(disc));
    return true;
}

void asInitials(RecognizedWord& word) {
    const QList<uint> chars = word.text.toUcs4();
    if (chars.isEmpty() || chars.size() > kMostInitials ||
        !std::all_of(chars.begin(), chars.end(), [](uint c) { return QChar::isLower(char32_t(c)); }))
        return;
    word.text = word.text.toUpper();
    for (RecognizedSymbol& symbol : word.symbols) symbol.text = symbol.text.toUpper();
}

void clearEdgeMarks(QImage& ink, const QRect& area) {
    const QRect box = area & ink.rect();
    if (ink.format() != QImage::Format_Grayscale8 || box.width() < 3 || box.height() < 3) return;
    cv::Mat whole(ink.height(), ink.width(), CV_8UC1, ink.bits(), std::size_t(ink.bytesPerLine()));
    cv::Mat crop = whole(cv::Rect(box.x(), box.y(), box.width(), box.height()));
    cv::Mat marks;
    cv::threshold(crop, marks, kPaper, 255, cv::THRESH_BINARY_INV);
    Marks(marks).paintEdgeMarks(crop, 255);
}

}  // namespace platform::DiscLetters
