/*
 * Checks adapters that wrap one Binding as a Binding of another type, each against a State whose
 * stored value is read back directly. Reads go through the adapter's get; writes go through its
 * set, which converts the value and stores it in the underlying State. The tests fix what gets
 * stored for malformed, empty, overflowing and out-of-range input. A RawValueTraits specialisation
 * for a local enum shows how a type supplies its raw conversions. The last tests cover onSet
 * callbacks, which are deferred to the event loop on the main thread, and bindings that outlive
 * their State.
 */
#include "components/BindingAdapters.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace quaystone;

TEST(AsStringBinding, StoresTheParsedIntegerOrZero) {
    struct Case {
        QString text;
        qint64 stored;
    };
    // Only an optional sign followed by decimal digits parses; spaces, a decimal point, a 0x
    // prefix or a value outside qint64 store 0. 9223372036854775808 is one past the maximum, while
    // its negative is exactly the minimum and fits.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {" 42", 0},
        {"42 ", 0},
        {"4.2", 0},
        {"9223372036854775808", 0},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"0x10", 0},
    };
    for (const Case& c : cases) {
        // Starting at 99 shows that a failed parse overwrites the old value with 0 rather than
        // leaving it.
        State<qint64> state(99);
        asString(state.binding()).set(c.text);
        EXPECT_EQ(state.value(), c.stored) << c.text.toStdString();
    }
    struct Read {
        qint64 value;
        QString text;
    };
    for (const Read& r :
         {Read{0, "0"}, Read{-12, "-12"}, Read{std::numeric_limits<qint64>::min(), "-9223372036854775808"}}) {
        State<qint64> state(r.value);
        EXPECT_EQ(asString(state.binding()).get(), r.text);
    }
}

TEST(AsOptionalBinding, NeverReadsEmptyAndIgnoresEmptyWrites) {
    State<int> state(3);
    const Binding<std::optional<int>> optional = asOptional(state.binding());
    EXPECT_EQ(optional.get(), std::optional<int>(3));
    // A write of no value is dropped, so the stored 3 remains; a real value goes through.
    optional.set(std::nullopt);
    EXPECT_EQ(state.value(), 3);
    optional.set(8);
    EXPECT_EQ(state.value(), 8);
}

TEST(WithDefaultBinding, ReadsTheDefaultWithoutStoringIt) {
    State<std::optional<QString>> state;
    const Binding<QString> text = withDefault(state.binding(), QStringLiteral("none"));
    EXPECT_EQ(text.get(), "none");
    EXPECT_FALSE(state.value().has_value());
    text.set("none");
    // Writing text equal to the default still stores it; the default is used only when reading
    // with nothing stored.
    EXPECT_EQ(state.value(), std::optional<QString>("none"));
    text.set("x");
    EXPECT_EQ(text.get(), "x");
}

enum class Fruit { fig, pear };

}  // namespace

// Maps the enum to and from text for asRawRepresentable; any other text gives no value, and the
// binding reads its default in that case.
template <>
struct quaystone::RawValueTraits<Fruit> {
    using Raw = QString;
    static Raw toRaw(Fruit f) { return f == Fruit::fig ? "fig" : "pear"; }
    static std::optional<Fruit> fromRaw(const Raw& raw) {
        if (raw == "fig") return Fruit::fig;
        if (raw == "pear") return Fruit::pear;
        return std::nullopt;
    }
};

namespace {

TEST(RawRepresentableBinding, ReadsTheDefaultForAnUnknownRawValueAndKeepsItUntilWritten) {
    State<QString> state(QStringLiteral("plum"));
    const Binding<Fruit> fruit = asRawRepresentable(state.binding(), Fruit::pear);
    EXPECT_EQ(fruit.get(), Fruit::pear);
    // Reading the default does not write it back, so the unknown raw text stays stored until a
    // set.
    EXPECT_EQ(state.value(), "plum");
    state.setValue("fig");
    EXPECT_EQ(fruit.get(), Fruit::fig);
    fruit.set(Fruit::pear);
    EXPECT_EQ(state.value(), "pear");
}

TEST(AsHexColorBinding, ReadsHexAndWritesSixUpperCaseDigitsThatReadBack) {
    State<QString> state(QStringLiteral("ff0000"));
    const Binding<Color> color = asHexColor(state.binding());
    EXPECT_EQ(color.get(), Color::sRGB(1, 0, 0));
    state.setValue("#ff0000");
    EXPECT_EQ(color.get(), Color::sRGB(1, 0, 0));

    struct Case {
        Color written;
        QString stored;
    };
    // 0.25 × 255 = 63.75 rounds to 64, hex 40, and 0.5 × 255 = 127.5 rounds to 128, hex 80; 1.05
    // clamps to FF and −0.2 to 00.
    const Case cases[] = {
        {Color::sRGB(1, 0, 0), "FF0000"},
        {Color::sRGB(1, 0, 0, 0.5), "FF0000"},  // alpha dropped: reads back opaque
        {Color::sRGB(0.5, 0.25, 1), "8040FF"},
        {Color::sRGB(1.05, -0.2, 0.5), "FF0080"},  // out of range: clamped, still six digits
        {Color::sRGB(std::numeric_limits<double>::quiet_NaN(), 0, 0), "000000"},
    };
    for (const Case& c : cases) {
        color.set(c.written);
        EXPECT_EQ(state.value(), c.stored);
        const Color::RGB back = color.get().rgbaComponents();
        // Each stored text reads back opaque, since six digits carry no alpha.
        EXPECT_EQ(back.alpha, 1.0) << c.stored.toStdString();
    }
    // Any length of text reads as some colour, never a crash.
    for (const char* text : {"", "f", "ff00", "ff00ff00ff", "zzzzzz", "#########"}) {
        // Results are thrown away; the loop only requires get to return for malformed lengths.
        state.setValue(text);
        (void)color.get();
    }
}

TEST(KeyPathBinding, WritesOneMemberAndKeepsTheOthersAsTheyWere) {
    struct Record {
        int a = 1;
        QString b = "b";
        bool operator==(const Record&) const = default;
    };
    State<Record> state;
    // The binding reads and writes just the member named by the pointer; the write leaves the
    // other member as it was.
    const Binding<QString> b = keyPathBinding(state.binding(), &Record::b);
    EXPECT_EQ(b.get(), "b");
    b.set("new");
    EXPECT_EQ(state.value(), (Record{1, "new"}));
    keyPathBinding(state.binding(), &Record::a).set(7);
    EXPECT_EQ(state.value(), (Record{7, "new"}));
}

TEST(OnSetBinding, WritesAtOnceAndCallsBackOnLaterTurnsInOrder) {
    State<int> state(0);
    std::vector<int> calls;
    const Binding<int> bound = onSet<int>(state.binding(), [&](const int& v) { calls.push_back(v); });
    bound.set(1);
    bound.set(2);
    EXPECT_EQ(state.value(), 2);
    EXPECT_TRUE(calls.empty());  // never inside the setter
    // Running the event loop delivers both queued callbacks, in the order the writes were made.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(bound.get(), 2);
}

TEST(OnSetBinding, CallsBackOnTheMainThreadWhenSetFromAWorker) {
    State<int> state(0);
    QThread* seen = nullptr;
    const Binding<int> bound =
        onSet<int>(state.binding(), [&](const int&) { seen = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { bound.set(5); }));
    worker->start();
    worker->wait();
    // The worker has finished, but its callback was queued to the main thread and runs only here.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QCoreApplication::instance()->thread());
}

TEST(Bindings, KeepTheirStorageAliveAfterTheStateIsGone) {
    std::optional<Binding<int>> kept;
    {
        State<int> state(4);
        // The binding holds its own reference to the storage, so set and get still work after
        // state leaves scope.
        kept = state.binding();
    }
    kept->set(6);
    EXPECT_EQ(kept->get(), 6);
}

}  // namespace
