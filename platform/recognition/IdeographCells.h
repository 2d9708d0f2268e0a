#pragma once

#include "RecognizedLine.h"

#include <QImage>

#include <optional>
#include <utility>
#include <vector>

// Boxes for Chinese and Japanese lines. Their characters stand on an even grid, one em apart, and
// are often made of several pieces of ink side by side. A reader that places characters by column
// can cut a line one character off ("定期" over three characters' ink, the next word over the digit
// after it), so a mark hides half of one character and half of another. Here the line's ink is cut
// into runs of inked columns, and the runs are dealt out to the reading's characters in order: a
// full-width character takes the runs of about one em, a run of other characters (digits, Latin)
// as many as its length holds. The line takes those boxes only when its whole reading fits its ink
// well; otherwise it keeps the reader's.
namespace platform::IdeographCells {

// One thing to place, in reading order.
struct Unit {
    enum class Kind { Full, Mark, Run };  // a CJK letter, a full-width sign, other characters
    Kind kind = Kind::Full;
    int length = 1;        // characters, for a run
    double centre = 0;     // where the reader put it, image x
    bool seen = false;     // `centre` is where the neural reader saw it, not a share of a word's box
};

// A run of inked columns: first and last column.
struct Segment {
    int left = 0;
    int right = 0;
    bool beyond = false;  // outside the reader's line box: left over at no cost
};

// For each unit the first and last segment it takes, or nothing when the units don't fit the
// segments well (`em`: the line's text height in pixels). Segments no unit takes are left over
// (specks, an icon beside the text).
std::optional<std::vector<std::pair<int, int>>> deal(const std::vector<Unit>& units,
                                                     const std::vector<Segment>& segments, int em);

// Where a word's characters stand, dealt its ink as a Chinese or Japanese line's (a Hangul syllable
// takes an em, as a Chinese character does): per unit, its characters [from, to) of the word's text
// and their ink, in `gray` (Grayscale8). Nothing when they don't fit the ink well.
struct CharacterInk {
    qsizetype from = 0, to = 0;
    QRect ink;
    bool full = false;  // a CJK letter, one em wide
};
std::optional<std::vector<CharacterInk>> inkOfCharacters(const RecognizedWord& word, const QImage& gray);

// Every Chinese or Japanese line of `lines` (boxes in the pixels of `gray`, Grayscale8) with its
// words and symbols boxed on the ink dealt to them. A word that repeats part of a longer word over
// the same ink (two readings of one place both kept) is dropped first.
void align(std::vector<RecognizedLine>& lines, const QImage& gray);

}  // namespace platform::IdeographCells
