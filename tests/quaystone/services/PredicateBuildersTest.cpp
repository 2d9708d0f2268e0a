/*
 * Checks the predicate builders against an in-memory ObjectContext holding five Note rows. The
 * tests confirm the builders produce the platform's predicate structure, return the expected rows
 * when fetching, and send values to SQL only as bindings. The expected keys assume the rows get
 * object IDs 1 to 5 in insertion order.
 */
#include "NoteRecord.h"
#include "services/PredicateBuilders.h"

#include "platform/ObjectContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace quaystone;
using platform::Predicate;
using testing_support::Note;
using Op = Predicate::Operator;

class PredicateBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<platform::ObjectContext>(
            QStringLiteral(":memory:"), QList<platform::EntityDescription>{Note::entity()});
        ASSERT_TRUE(context->isLoaded());
        const QVariant nothing;
        // Row 2 has no title, row 3 an empty title and no flag, and row 4 no rank. Row 5 differs
        // from row 1 only in case, and in flag and rank.
        const QList<QVariantList> rows{
            {QStringLiteral("plain"), true, 1},  {nothing, false, 2},
            {QStringLiteral(""), nothing, 3},    {QStringLiteral("it's 100%; done"), true, nothing},
            {QStringLiteral("Plain"), false, 5},
        };
        for (const QVariantList& r : rows) {
            ASSERT_TRUE(context->insert(QStringLiteral("Note"), {{QStringLiteral("title"), r[0]},
                                                                 {QStringLiteral("done"), r[1]},
                                                                 {QStringLiteral("rank"), r[2]}}));
        }
        ASSERT_TRUE(context->save());
    }

    // The keys of the matching rows, or nothing when the fetch fails.
    std::optional<QList<qint64>> matching(const Predicate& predicate) {
        platform::FetchRequestBase request{QStringLiteral("Note"), predicate, {}, 0, 0};
        const auto rows = context->execute(request);
        // A failed fetch becomes nothing rather than an empty list, so the tests can tell failure
        // from no matches.
        if (!rows) return std::nullopt;
        QList<qint64> keys;
        for (const auto& row : *rows) keys << row.objectID;
        return keys;
    }

    std::unique_ptr<platform::ObjectContext> context;
};

TEST_F(PredicateBuildersTest, KeepTheCodesOfThePlatform) {
    // These numeric values are pinned so stored or exchanged codes keep meaning the same operator.
    EXPECT_EQ(int(Predicate::CompoundType::Not), 0);
    EXPECT_EQ(int(Predicate::CompoundType::And), 1);
    EXPECT_EQ(int(Predicate::CompoundType::Or), 2);
    EXPECT_EQ(int(Op::EqualTo), 4);
    EXPECT_EQ(int(Op::NotEqualTo), 5);

    const Predicate p = keyPathPredicate(Note::titleKey(), Op::NotEqualTo, QStringLiteral("x"));
    EXPECT_FALSE(p.isCompound());
    EXPECT_EQ(p.comparisonModifier(), Predicate::Modifier::Direct);
    EXPECT_EQ(p.options(), Predicate::NoOptions);
    EXPECT_EQ(p.leftExpression().keyPath, QStringLiteral("title"));
    EXPECT_EQ(p.rightExpression().constant, QVariant(QStringLiteral("x")));
    EXPECT_EQ(notPredicate(p).compoundType(), Predicate::CompoundType::Not);
    EXPECT_EQ(notPredicate(p).subpredicates().size(), 1);
    EXPECT_EQ(allOfPredicates({p, p}).subpredicates().size(), 2);
    // Nil is expressed as an invalid QVariant constant on the right side.
    EXPECT_FALSE(isNilPredicate(Note::titleKey()).rightExpression().constant.isValid());
}

TEST_F(PredicateBuildersTest, MatchTheRowsThePlatformsPredicatesWould) {
    struct Case {
        const char* name;
        Predicate predicate;
        QList<qint64> keys;
    };
    // Row 2 matches != "plain", so a missing title counts as a value of its own there. Row 2 also
    // matches "not empty", and only row 1 matches "plain" exactly. In the "not" of less than 3,
    // row 4's missing rank makes the comparison false, so the negation keeps it.
    const Case cases[] = {
        {"nothing matches nil", isNilPredicate(Note::titleKey()), {2}},
        {"not nil", isNotNilPredicate(Note::titleKey()), {1, 3, 4, 5}},
        {"!= keeps rows holding nothing",
         keyPathPredicate(Note::titleKey(), Op::NotEqualTo, QStringLiteral("plain")),
         {2, 3, 4, 5}},
        {"== is case sensitive",
         keyPathPredicate(Note::titleKey(), Op::EqualTo, QStringLiteral("plain")),
         {1}},
        {"empty text", isEmptyTextPredicate(Note::titleKey()), {3}},
        {"not empty text keeps nothing", isNotEmptyTextPredicate(Note::titleKey()), {1, 2, 4, 5}},
        {"true", isTruePredicate(Note::doneKey()), {1, 4}},
        {"false", isFalsePredicate(Note::doneKey()), {2, 5}},
        {"quote, percent and semicolon match as themselves",
         keyPathPredicate(Note::titleKey(), Op::EqualTo, QStringLiteral("it's 100%; done")),
         {4}},
        {"a percent is no wildcard",
         keyPathPredicate(Note::titleKey(), Op::EqualTo, QStringLiteral("%")),
         {}},
        {"no injection", keyPathPredicate(Note::titleKey(), Op::EqualTo, QStringLiteral("x' OR '1'='1")), {}},
        {"empty and: every row", allOfPredicates({}), {1, 2, 3, 4, 5}},
        {"empty or: none", anyOfPredicates({}), {}},
        {"and",
         allOfPredicates({isTruePredicate(Note::doneKey()), isNotEmptyTextPredicate(Note::titleKey())}),
         {1, 4}},
        {"or",
         anyOfPredicates({isNilPredicate(Note::titleKey()), isEmptyTextPredicate(Note::titleKey())}),
         {2, 3}},
        {"not", notPredicate(isTruePredicate(Note::doneKey())), {2, 3, 5}},
        {"less than", keyPathPredicate(Note::rankKey(), Op::LessThan, 3), {1, 2}},
        {"an ordering with nothing is false, so not keeps it",
         notPredicate(keyPathPredicate(Note::rankKey(), Op::LessThan, 3)),
         {3, 4, 5}},
        {"identity compares the row's key",
         keyPathPredicate(platform::KeyPath<Note, Note>::identity(), Op::EqualTo, Note{3, {}, {}, {}}),
         {3}},
        {"identity, not equal",
         keyPathPredicate(platform::KeyPath<Note, Note>::identity(), Op::NotEqualTo, Note{3, {}, {}, {}}),
         {1, 2, 4, 5}},
    };
    // Each case names itself in the failure message, since they all share one test.
    for (const Case& c : cases) EXPECT_EQ(matching(c.predicate), c.keys) << c.name;
}

TEST_F(PredicateBuildersTest, ValuesAreBoundNeverWritten) {
    const auto sql =
        keyPathPredicate(Note::titleKey(), Op::EqualTo, QStringLiteral("'; DROP TABLE ZNOTE; --"))
            .toSql(Note::entity());
    ASSERT_TRUE(sql);
    // The value reaches SQL only as a bound parameter, and equality is written as IS.
    EXPECT_EQ(sql->text, QStringLiteral("`title` IS ?"));
    EXPECT_EQ(sql->bindings, QVariantList{QStringLiteral("'; DROP TABLE ZNOTE; --")});
    // All five rows are still there after the hostile value, so the table was left intact.
    EXPECT_EQ(matching(allOfPredicates({}))->size(), 5);
}

TEST_F(PredicateBuildersTest, AnUnknownKeyPathFailsTheFetch) {
    // A key path that isn't an attribute of the entity.
    const platform::KeyPath<Note, QString> planted(QStringLiteral("title\" OR 1=1 --"));
    EXPECT_EQ(matching(keyPathPredicate(planted, Op::EqualTo, QStringLiteral("x"))), std::nullopt);
    // One unknown key path inside an or fails the whole fetch instead of being skipped.
    EXPECT_EQ(matching(anyOfPredicates({isTruePredicate(Note::doneKey()), isNilPredicate(planted)})),
              std::nullopt);
}

}  // namespace
