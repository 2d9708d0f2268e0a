#include "CharacterAlignment.h"

#include "recognition/Scripts.h"

#include <algorithm>

namespace platform::CharacterAlignment {
namespace {
// Costs in halves: a missing or extra character 2, a changed one 2 within a script and 3 across
// scripts, so a kana never pairs with a Chinese character where a character left out pairs the rest.
constexpr int kIndel = 2;
int substitution(char32_t a, char32_t b) {
    if (a == b) return 0;
    return Scripts::scriptOf(a) == Scripts::scriptOf(b) ? 2 : 3;
}
}  // namespace

std::vector<Pair> align(const std::u32string& first, const std::u32string& second) {
    const std::size_t n = first.size(), m = second.size();
    // cost[i][j]: distance between the first i characters of `first` and the first j of `second`.
    std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) cost[i][0] = kIndel * int(i);
    for (std::size_t j = 0; j <= m; ++j) cost[0][j] = kIndel * int(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            cost[i][j] = std::min({cost[i - 1][j - 1] + substitution(first[i - 1], second[j - 1]),
                                   cost[i - 1][j] + kIndel, cost[i][j - 1] + kIndel});
    std::vector<Pair> pairs;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && cost[i][j] == cost[i - 1][j - 1] + substitution(first[i - 1], second[j - 1])) {
            pairs.push_back({int(--i), int(--j)});
        } else if (i > 0 && cost[i][j] == cost[i - 1][j] + kIndel) {
            pairs.push_back({int(--i), -1});
        } else {
            pairs.push_back({-1, int(--j)});
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace platform::CharacterAlignment
