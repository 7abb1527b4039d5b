/*
 * Checks that JSON text written straight to a string is the same as the text made by first
 * building a Json document and dumping it. One test drives JsonWriter call by call beside a
 * document with the same contents; another fills a record with awkward values and compares
 * WriteJsonText with ToJsonText. The last test looks at memory: a string written to again must
 * keep its buffer. The string belongs to the caller, and the tests hand it over with stale text in
 * it, which the writer must replace.
 */
#include "engine/save/json_writer.h"

#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {

enum class Shade : std::uint8_t { Dark, Light };
template <>
struct EnumNames<Shade> {
    // The names stand in enumerator order, Dark at 0 and Light at 1, so the two lists must change
    // together. The value 9 used further down has no entry here.
    static constexpr std::string_view names[] = {"Dark", "Light"};
};

namespace {

struct Inner {
    std::string id;
    std::vector<bool> flags;
    bool operator==(const Inner&) const = default;
};
DUSKREACH_WRITTEN_RECORD(Inner, id, flags)

struct Everything {
    int count = 0;
    std::uint64_t big = 0;
    std::int8_t tiny = 0;
    Shade shade = Shade::Dark;
    float chance = 0.f;
    double ratio = 0.0;
    std::string name;
    std::optional<std::string> maybe;
    std::vector<Inner> inners;
    std::vector<std::vector<double>> grid;
    OrderedMap<Shade, int> byShade;
    OrderedMap<int, std::string> byNumber;
    OrderedMap<std::string, std::optional<int>> byName;
    std::map<std::string, int> sorted;  // not one of the writer's own kinds: written through its JSON value
    Json raw;
};
DUSKREACH_WRITTEN_RECORD(Everything, count, big, tiny, shade, chance, ratio, name, maybe, inners, grid, byShade,
                         byNumber, byName, sorted, raw)

// A record without a writer of its own, inside one with a writer: written through its JSON value.
struct Plain {
    int n = 0;
};
DUSKREACH_RECORD(Plain, n)
struct Holder {
    std::vector<Plain> plains;
};
DUSKREACH_WRITTEN_RECORD(Holder, plains)

// The writer's text must be byte for byte what the dump of the same document gives: saves
// written either way are read back and compared by older builds.
TEST(JsonWriter, WritesWhatTheDumpWrites) {
    Json doc = Json::object();
    doc["plain"] = "Sword";
    doc["escaped"] = "q\"b\\s/\b\f\n\r\t\x01\x1f end \xc3\xa9\xe4\xb8\xad";
    doc["numbers"] = {0, -1, 42, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    doc["flags"] = {true, false};
    doc["empty object"] = Json::object();
    doc["empty array"] = Json::array();
    // A braced list of pairs that each start with a string becomes an object, so arrays are
    // spelled out where that matters. The value is {"a":{"b":[[1],{}]},"c":true}.
    doc["nested"] = {{"a", {{"b", Json::array({Json::array({1}), Json::object()})}}}, {"c", true}};

    std::string text = "left over from the last save";
    JsonWriter w(text);
    w.BeginObject();
    w.Key("plain");
    w.String("Sword");
    w.Key("escaped");
    w.String(doc["escaped"].get_ref<const std::string&>());
    w.Key("numbers");
    w.BeginArray();
    // The casts give the elements one common type, without which the braced list would not
    // compile.
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{42},
                                 std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
        w.Int(n);
    w.EndArray();
    w.Key("flags");
    w.BeginArray();
    w.Bool(true);
    w.Bool(false);
    w.EndArray();
    w.Key("empty object");
    w.BeginObject();
    w.EndObject();
    w.Key("empty array");
    w.BeginArray();
    w.EndArray();
    w.Key("nested");
    w.BeginObject();
    w.Key("a");
    w.BeginObject();
    w.Key("b");
    w.BeginArray();
    w.BeginArray();
    w.Int(1);
    w.EndArray();
    w.BeginObject();
    w.EndObject();
    w.EndArray();
    w.EndObject();
    w.Key("c");
    w.Bool(true);
    w.EndObject();
    w.EndObject();

    EXPECT_EQ(text, ToJsonText(doc));
    // A failed parse yields a null document, which differs from doc, so it fails here instead of
    // being read through.
    EXPECT_EQ(ParseJson(text).value_or(Json()), doc);
}

// A record is written without its document but to the same text, whatever its members hold.
TEST(JsonWriter, RecordTextIsTheDumpOfItsDocument) {
    // Stays at its defaults, which covers empty containers, an empty optional and a null document.
    Everything plain;
    Everything full;
    full.count = -7;
    full.big = std::numeric_limits<std::uint64_t>::max();
    full.tiny = -3;
    full.shade = Shade::Light;
    // 0.1f is not the double 0.1 but about 0.100000001, so both routes must treat a float alike to
    // agree.
    full.chance = 0.1f;
    full.ratio = 1e-5;
    // 0xff and 0xfe never occur in UTF-8, and ed a0 80 would encode a surrogate, so these bytes
    // are invalid and must be handled the same way on both routes.
    full.name = "broken \xff\xfe utf-8 \xed\xa0\x80 and \xc3\xa9";
    full.maybe = "here";
    full.inners = {{"a", {true, false}}, {"", {}}};
    // JSON has no number for NaN or infinity, and -0.0 must keep or lose its sign on both routes
    // alike.
    full.grid = {{0.0, -0.0, 1.0, 1e20, 123456789.125, 3.14159, std::nan(""), std::numeric_limits<double>::infinity()},
                 {}};
    full.byShade = {{Shade::Light, 2}, {Shade::Dark, 1}, {static_cast<Shade>(9), 3}};
    full.byNumber = {{5, "five"}, {-1, "minus"}};
    full.byName = {{"z", 1}, {"a", std::nullopt}};
    full.sorted = {{"b", 2}, {"a", 1}};
    // A document member is walked, not dumped: every kind of value it may hold.
    full.raw = {{"k", {1, 2.5, "x"}},
                {"odd", {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::min(), nullptr,
                         -0.0, std::nan(""), Json::object(), Json::array(), "\xc3\xa9 \xff broken"}},
                {"\xe4\xb8\xad key", {{"deep", {{"deeper", Json::array({false})}}}}}};
    for (const Everything* record : {&plain, &full}) {
        std::string written = "stale";
        WriteJsonText(*record, written);
        EXPECT_EQ(written, ToJsonText(Json(*record)));
    }
    std::string held;
    WriteJsonText(Holder{{{1}, {2}}}, held);
    EXPECT_EQ(held, R"({"plains":[{"n":1},{"n":2}]})");
}

TEST(JsonWriter, ReusedStringKeepsItsRoom) {
    std::string text;
    // Two rounds let the string reach its full size first: 190 digits, 99 commas and 2 brackets
    // make 291 characters. Counting down from 99 later gives the same length, so no growth is due.
    for (int round = 0; round < 2; ++round) {
        JsonWriter w(text);
        w.BeginArray();
        for (int i = 0; i < 100; ++i) w.Int(i);
        w.EndArray();
    }
    const std::size_t room = text.capacity();
    // The address is kept besides the capacity, because a new buffer could happen to have the same
    // size.
    const char* storage = text.data();
    JsonWriter again(text);
    again.BeginArray();
    for (int i = 0; i < 100; ++i) again.Int(99 - i);
    again.EndArray();
    EXPECT_EQ(text.data(), storage);
    EXPECT_EQ(text.capacity(), room);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
}

}  // namespace
}  // namespace Duskreach::Engine
