#pragma once

#include <string>
#include <vector>

namespace platform::CharacterAlignment {

// Two readings of one line, character against character: each pair holds an index into the first
// reading and one into the second, or -1 where that reading has no character there.
struct Pair {
    int first = -1;
    int second = -1;
};

// The pairing of least edit distance (a missing or an extra character costs one, a changed one as
// much within a script and more across scripts); ties pair characters rather than leave them apart,
// since both readers saw a character there.
std::vector<Pair> align(const std::u32string& first, const std::u32string& second);

}  // namespace platform::CharacterAlignment
