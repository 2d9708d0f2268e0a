/*
 * Checks two small services in table form: Regex::matches, whose flat result lists each whole
 * match followed by its capture groups, and ResourceState, a four-case loading state whose
 * startLoading only moves a not-started state into loading.
 */
#include "services/Regex.h"
#include "services/ResourceState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace quaystone;

// Groups that take no part are left out, so "(a)|(b)" on "ab" gives each match with only the group
// that fired. An optional group that matched nothing, as (y?) on "x", still gives an empty string.
// A pattern that will not compile, "(", gives an empty list, as no match does.
TEST(Regex, ListsEachMatchFollowedByItsParticipatingGroups) {
    struct Case {
        const char* pattern;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"(a)|(b)", "ab", {"a", "a", "b", "b"}},
        {"\\d+", "a1 b22 c333", {"1", "22", "333"}},
        {"(x)(y?)", "x", {"x", "x", ""}},
        {"(k)=(\\w+)", "k=v k=w", {"k=v", "k", "v", "k=w", "k", "w"}},
        {"(", "anything", {}},
        {"z", "abc", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Regex::matches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.expected)
            << c.pattern;
}

// Each case's value and error are read before startLoading and must come through unchanged, and
// isNotStarted must be false afterwards in all four cases.
TEST(ResourceState, MovesOnlyFromNotStartedToLoading) {
    using State = ResourceState<int>;
    // One shared exception_ptr lets the failure checks compare by identity.
    const auto error = std::make_exception_ptr(std::runtime_error("down"));
    struct Case {
        const char* name;
        State state;
        bool loadingAfterStart;
    };
    const Case cases[] = {
        {"not started", State::notStarted(), true},
        {"loading", State::loading(), true},
        {"success", State::success(5), false},
        {"failure", State::failure(error), false},
    };
    // Taken by value because the cases array is const and startLoading changes the state.
    for (Case c : cases) {
        const std::optional<int> valueBefore = c.state.value();
        const bool failedBefore = c.state.error() != nullptr;
        c.state.startLoading();
        EXPECT_EQ(c.state.isLoading(), c.loadingAfterStart) << c.name;
        EXPECT_FALSE(c.state.isNotStarted()) << c.name;
        EXPECT_EQ(c.state.value(), valueBefore) << c.name;
        EXPECT_EQ(c.state.error() != nullptr, failedBefore) << c.name;
    }
    // Success carries its value and no error, loading has no value, and failure hands back the
    // very exception_ptr it was given.
    EXPECT_TRUE(State::notStarted().isNotStarted());
    EXPECT_EQ(State::success(5).value(), 5);
    EXPECT_EQ(State::loading().value(), std::nullopt);
    EXPECT_EQ(State::failure(error).error(), error);
    EXPECT_EQ(State::success(1).error(), nullptr);
}

}  // namespace
