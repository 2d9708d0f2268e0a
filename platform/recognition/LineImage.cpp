/*
 * Prepares a detected line for the neural reader. The background is taken as the median of the
 * crop's border pixels, and each pixel becomes its distance from that, stretched so the strongest
 * ink is black. White columns are added before and after when the line's ink touches the picture's
 * left or right edge. toPictureEdges widens a box that stops just short of the edge over inked
 * columns. shifted moves a reading's centres by the width of that padding.
 */
#include "LineImage.h"

#include <algorithm>
#include <cmath>

namespace platform::LineImage {
namespace {
// Ink this close to the picture's edge has no margin the reader can see.
constexpr int kEdgeReach = 4;
// A pixel this far from the line's background is ink.
constexpr int kEdgeInk = 40;
// Half the line's height, at least 4 pixels: a 20-pixel line gets 10 columns of paper, a 6-pixel
// line gets 4.
int edgeRoom(const QRect& area) { return std::max(4, area.height() / 2); }

// Whether columns [x0, x1] hold ink within the area's rows, against the median of its top and bottom
// rows (the line's background: a detected line leaves them clear).
bool inkInColumns(const QImage& gray, const QRect& area, int x0, int x1) {
    // Clipping keeps the scan inside the image, and an area wholly outside it reads as no ink.
    const QRect box = area & gray.rect();
    if (box.isEmpty()) return false;
    std::vector<uchar> edge;
    for (int y : {box.top(), box.bottom()}) {
        const uchar* row = gray.constScanLine(y);
        edge.insert(edge.end(), row + box.left(), row + box.right() + 1);
    }
    // nth_element only partly sorts the pixels, which is enough to fix the middle one; with an
    // even count it is the upper of the two middle values.
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    const int background = edge[edge.size() / 2];
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = std::max(x0, box.left()); x <= std::min(x1, box.right()); ++x)
            if (std::abs(row[x] - background) > kEdgeInk) return true;
    }
    return false;
}
}  // namespace

int readerLead(const QImage& gray, const QRect& area) {
    // Padding only when the area starts within the first four columns and there is ink in the
    // picture's columns 0 to 3 inside it.
    return area.left() < kEdgeReach && inkInColumns(gray, area, 0, kEdgeReach - 1) ? edgeRoom(area) : 0;
}

int readerTrail(const QImage& gray, const QRect& area) {
    const int w = gray.width();
    return area.right() >= w - kEdgeReach && inkInColumns(gray, area, w - kEdgeReach, w - 1) ? edgeRoom(area) : 0;
}

QRect toPictureEdges(const QImage& gray, QRect area) {
    const int w = gray.width();
    // Widens only an area starting at x 1 to 3 whose own first column holds ink: left 1 with ink
    // at x 1 becomes left 0.
    if (area.left() > 0 && area.left() < kEdgeReach && inkInColumns(gray, area, area.left(), area.left())) area.setLeft(0);
    if (area.right() < w - 1 && area.right() >= w - kEdgeReach && inkInColumns(gray, area, area.right(), area.right()))
        area.setRight(w - 1);
    return area;
}

NeuralLineReader::Reading shifted(NeuralLineReader::Reading reading, double dx) {
    for (double& c : reading.centres) c += dx;
    return reading;
}

QImage readerImage(const QImage& gray, const QRect& area) {
    const int lead = readerLead(gray, area), trail = readerTrail(gray, area);
    const QImage crop = gray.copy(area);
    std::vector<uchar> edge;
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        if (y == 0 || y == crop.height() - 1) {
            edge.insert(edge.end(), row, row + crop.width());
        } else {
            edge.push_back(row[0]);
            edge.push_back(row[crop.width() - 1]);
        }
    }
    // The padding columns stay white from the fill, and the crop is written lead pixels in.
    QImage out(crop.width() + lead + trail, crop.height(), QImage::Format_RGB888);
    out.fill(Qt::white);
    if (edge.empty()) return out;
    std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
    const int background = edge[edge.size() / 2];
    int strongest = 0;
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        for (int x = 0; x < crop.width(); ++x) strongest = std::max(strongest, std::abs(int(row[x]) - background));
    }
    // The floor of 48 keeps faint noise from becoming black: strongest 100 gives gain 2.55 so that
    // pixel maps to 0, while strongest 20 gives about 5.3 and maps to 149, a grey.
    const double gain = 255.0 / std::max(48, strongest);
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        uchar* dst = out.scanLine(y) + 3 * lead;
        for (int x = 0; x < crop.width(); ++x) {
            const auto v = uchar(255 - std::min(255, int(std::lround(std::abs(int(row[x]) - background) * gain))));
            dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = v;
        }
    }
    return out;
}

}  // namespace platform::LineImage
