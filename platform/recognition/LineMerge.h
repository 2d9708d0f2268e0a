#pragma once

#include "LineJob.h"
#include "platform/TextObservation.h"

#include <QImage>

#include <vector>

namespace platform::LineMerge {

// The chosen readings of `jobs` as the screen's lines: words tidied (end dots, hexadecimal look-alikes,
// a network address's slashes), each line boxed on its words, empty lines dropped, and on a screen of
// another script the lone CJK characters that are icons read as text.
std::vector<RecognizedLine> linesOf(std::vector<LineJob>& jobs, const QImage& ink);

// Two detected lines overlapping on one row can both read the same letters ("Date: T" beside
// "Tue Mar 4"): a word lying within another line's word on that row is that ink read twice. The
// wider reading stays (of two as wide, the surer). Lines left without words go.
void dropSecondReadings(std::vector<RecognizedLine>& lines);

// Two rows close together can share a few rows of ink: a word's box keeps only the rows nearer its
// own line's middle than that of a line with a word over or under it ("-l" below a terminal row
// took that row's underscore, "SENTRY_DSN", into its box), and is boxed on its ink there.
void withinOwnRows(std::vector<RecognizedLine>& lines, const QImage& ink);

// On a screen of another script, a line that is one or two Chinese, Japanese or Korean characters
// alone is an icon read as text.
void dropLoneIdeographs(std::vector<RecognizedLine>& lines);

// One observation per line, boxes normalised to an image of `width` x `height` (origin bottom left).
std::vector<TextObservation> observationsOf(const std::vector<RecognizedLine>& lines, double width, double height);

}  // namespace platform::LineMerge
