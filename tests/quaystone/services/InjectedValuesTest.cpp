/*
 * Tests InjectedValues, a registry keyed by types that supply a Value type and defaultValue, and
 * Injected<T>, which reads and writes through a member type's static get and set. CountingNames
 * wraps NamesKey with counters, so a test can see how many reads and writes one change makes. The
 * registry state outlives each test. Tests that touch NamesKey therefore call reset first, and the
 * last test puts LimitKey back to 3.
 */
#include "services/Injected.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace quaystone;

struct NamesKey {
    using Value = std::vector<QString>;
    static Value defaultValue() { return {QStringLiteral("default")}; }
};

// A registry member that counts the reads and writes reaching it.
struct CountingNames {
    using Value = NamesKey::Value;
    // Static, so the counts are shared by every Consumer and every test until reset zeroes them.
    static inline int reads = 0;
    static inline int writes = 0;
    static Value get() {
        ++reads;
        return InjectedValues::get<NamesKey>();
    }
    static void set(Value value) {
        ++writes;
        InjectedValues::set<NamesKey>(std::move(value));
    }
    static void reset() {
        reads = writes = 0;
        // Goes to the key directly rather than through CountingNames::set, so restoring the
        // default leaves writes at 0.
        InjectedValues::set<NamesKey>(NamesKey::defaultValue());
    }
};

struct LimitKey {
    using Value = int;
    static Value defaultValue() { return 3; }
};
struct Limit {
    using Value = int;
    static Value get() { return InjectedValues::get<LimitKey>(); }
    static void set(Value value) { InjectedValues::set<LimitKey>(value); }
};

struct Consumer {
    // Reads and writes through CountingNames, so all of its traffic shows in the counters.
    Injected<CountingNames> names;
};

TEST(InjectedValues, ReadersSeeTheDefaultBeforeAnyWrite) {
    EXPECT_EQ(InjectedValues::get<LimitKey>(), 3);
    // Holds in any test order because the last test restores LimitKey to its default.
    EXPECT_EQ(Injected<Limit>().value(), 3);
}

TEST(InjectedValues, OneChangeReadsOnceAndWritesOnce) {
    CountingNames::reset();
    Consumer consumer;
    // modify reads the value once, applies the lambda to it, and writes the result back once.
    consumer.names.modify([](std::vector<QString>& names) { names.push_back(QStringLiteral("added")); });
    EXPECT_EQ(CountingNames::reads, 1);
    EXPECT_EQ(CountingNames::writes, 1);
    EXPECT_EQ(InjectedValues::get<NamesKey>(), (std::vector<QString>{"default", "added"}));
}

TEST(InjectedValues, AThrowingChangeStillWritesOnce) {
    CountingNames::reset();
    Consumer consumer;
    // The push made before the throw is still written, so a failed change is not rolled back, and
    // the exception still reaches the caller.
    EXPECT_THROW(consumer.names.modify([](std::vector<QString>& names) {
        names.push_back(QStringLiteral("partial"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(CountingNames::reads, 1);
    EXPECT_EQ(CountingNames::writes, 1);
    EXPECT_EQ(InjectedValues::get<NamesKey>(), (std::vector<QString>{"default", "partial"}));

    CountingNames::reset();
    // InjectedValues::modify also accepts the member type CountingNames and goes through its get
    // and set once each.
    EXPECT_THROW(InjectedValues::modify<CountingNames>([](auto&) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_EQ(CountingNames::reads, 1);
    EXPECT_EQ(CountingNames::writes, 1);
}

TEST(InjectedValues, MembersWithOneKeyPathSeeEachOthersWrites) {
    CountingNames::reset();
    Consumer first;
    Consumer second;
    first.names.setValue({QStringLiteral("one")});
    EXPECT_EQ(second.names.value(), std::vector<QString>{"one"});
    InjectedValues::set<NamesKey>({QStringLiteral("by key")});
    EXPECT_EQ(first.names.value(), std::vector<QString>{"by key"});
    InjectedValues::modify<NamesKey>([](auto& names) { names.clear(); });
    EXPECT_TRUE(second.names.value().empty());
    Injected<Limit> limit;
    limit.setValue(9);
    // get also accepts the member type Limit and returns the value stored under LimitKey.
    EXPECT_EQ(InjectedValues::get<Limit>(), 9);
    // Puts the default back so ReadersSeeTheDefaultBeforeAnyWrite holds whatever order the tests
    // run in.
    InjectedValues::set<LimitKey>(3);
}

}  // namespace
