/*
 * Checks how plain structs are read from and written to JSON. A struct listed with
 * DUSKREACH_RECORD goes both ways through ToJsonText and FromJsonText, one listed with
 * DUSKREACH_RECORD_READER is only read. Unknown members and unknown map keys are skipped, while a
 * value of the wrong type or out of range fails the read with a message that starts with the path
 * of the member. Most tests run a table of texts through one struct and look for a piece of that
 * message.
 */
#include "engine/save/json.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {

enum class Rank { Common, Rare, Epic };
template <>
struct EnumNames<Rank> {
    // A name's place is its enum value, so names[2] is Epic; a value added to Rank needs its name
    // at the same place.
    static constexpr std::string_view names[] = {"Common", "Rare", "Epic"};
};

// No name table: written and read as a number only.
enum class Tier : std::uint8_t { Low, High };

namespace {

struct Slot {
    std::string itemId;
    int quantity = 0;
    bool operator==(const Slot&) const = default;
};
DUSKREACH_RECORD(Slot, itemId, quantity)

struct Record {
    int floor = 0;
    // Not zero, so a test can tell a default that was kept from a field that was cleared.
    int revivesLeft = 2;
    Rank rank = Rank::Common;
    float chance = 0.f;
    std::optional<std::string> currentId;
    std::vector<Slot> bag;
    OrderedMap<Rank, int> counts;
    std::map<std::string, int> byName;
    bool valid = false;
    bool operator==(const Record&) const = default;
};
// The text expected in the round trip test follows the order of this list, so a field added or
// moved here changes what is written.
DUSKREACH_RECORD(Record, floor, revivesLeft, rank, chance, currentId, bag, counts, byName, valid)

// Designer data: read, never written, so its members need no to_json.
struct Tuning {
    float speed = 1.f;
    Slot reward;
};
DUSKREACH_RECORD_READER(Tuning, speed, reward)
struct Asset {
    Tuning tuning;
    int level = 0;
};
DUSKREACH_RECORD_READER(Asset, tuning, level)

TEST(JsonTest, ARecordRoundTripKeepsFieldOrderAndEnumForms) {
    Record r;
    r.floor = 7;
    r.revivesLeft = 1;
    r.rank = Rank::Epic;
    // A quarter is exact in binary, so it is written as 0.25 without stray digits.
    r.chance = 0.25f;
    r.bag = {{"Potion", 3}, {"Sword", 1}};
    r.counts[Rank::Rare] = 4;  // insertion order, not value order
    r.counts[Rank::Common] = 9;
    // A std::map sorts its keys, so "a" is written first although "b" went in first, unlike the
    // OrderedMap above.
    r.byName["b"] = 2;
    r.byName["a"] = 1;
    const std::string text = ToJsonText(r);
    // An enum is written as its number when it is a value, so rank is 2, but as its name when it
    // is a map key, as in "Rare". An empty optional becomes null.
    EXPECT_EQ(text,
              R"({"floor":7,"revivesLeft":1,"rank":2,"chance":0.25,"currentId":null,)"
              R"("bag":[{"itemId":"Potion","quantity":3},{"itemId":"Sword","quantity":1}],)"
              R"("counts":{"Rare":4,"Common":9},"byName":{"a":1,"b":2},"valid":false})");
    Record back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back, r);
    // Writing again must give the same text, which also covers the order of counts that was read
    // back.
    EXPECT_EQ(ToJsonText(back), text);
}

TEST(JsonTest, ReadingIgnoresUnknownMembersAndDefaultsMissingOnes) {
    Testing::LogCapture log;
    Record r;
    ASSERT_TRUE(FromJsonText(R"({"floor":3,"somethingNew":{"x":1},"bag":null,"counts":{"Epic":1,"Legendary":5}})", r));
    EXPECT_EQ(r.floor, 3);
    EXPECT_EQ(r.revivesLeft, 2);  // missing: default kept
    EXPECT_TRUE(r.bag.empty());  // null: empty
    EXPECT_EQ(r.counts.size(), 1u);  // an unknown enum name is skipped
    EXPECT_EQ(r.counts.Get(Rank::Epic), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Legendary'"));
    // Numbers are accepted as enum keys too.
    ASSERT_TRUE(FromJsonText(R"({"counts":{"1":6}})", r));
    EXPECT_EQ(r.counts.Get(Rank::Rare), 6);
}

TEST(JsonTest, AReadOnlyRecordReadsLikeAFullOneAndNamesTheMemberThatFails) {
    Asset asset;
    // speed is missing inside the nested object and keeps its 1, and a null level gives 0 instead
    // of failing.
    ASSERT_TRUE(FromJsonText(R"({"tuning":{"reward":{"itemId":"Gem"}},"level":null})", asset));
    EXPECT_FLOAT_EQ(asset.tuning.speed, 1.f);
    EXPECT_EQ(asset.tuning.reward.itemId, "Gem");
    EXPECT_EQ(asset.level, 0);
    std::string error;
    EXPECT_FALSE(FromJsonText(R"({"tuning":{"speed":"fast"}})", asset, &error));
    // Each level puts its member name in front, so the path leads from the outermost struct to the
    // field that failed.
    EXPECT_EQ(error, "tuning.speed: type must be number, but is string");
}

TEST(JsonTest, MalformedInputFailsWithAMessage) {
    struct Bad {
        const char* text;
        const char* fragment;
    };
    // An array element adds no index to the path: a bad itemId in the bag is reported as
    // bag.itemId. An object where the array belongs is refused at bag itself.
    for (Bad b : std::vector<Bad>{
             {R"({"floor":3,)", "parse error"},
             {"", "parse error"},
             {"garbage", "parse error"},
             {R"({"floor":"three"})", "floor: type must be number, but is string"},
             {R"({"bag":[{"itemId":5}]})", "bag.itemId: type must be string"},
             {R"({"bag":{"itemId":"x"}})", "bag: "},
             {"[1,2]", "expected an object but found array"},
         }) {
        Record r;
        std::string error;
        EXPECT_FALSE(FromJsonText(b.text, r, &error)) << b.text;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << b.text << " gave: " << error;
    }
}

// A hand-made file nested a hundred thousand levels deep is refused before anything recurses
// into it; nesting as deep as the limit still reads.
TEST(JsonTest, TextNestedDeeperThanTheLimitIsRefused) {
    // The surrounding object is a level too, so the text is one level deeper than the number of
    // arrays asked for.
    auto nested = [](int depth, const char* inside) {
        return R"({"bag":)" + std::string(static_cast<std::size_t>(depth), '[') + inside +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    std::string error;
    EXPECT_FALSE(ParseJson(nested(200000, ""), &error));
    EXPECT_NE(error.find("deeper than 512 levels"), std::string::npos) << error;
    // 511 arrays and the object make exactly 512 levels. The text inside holds brackets and an
    // escaped quote, which would upset a count that did not follow strings.
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth - 1, R"("[{\"]")"), &error)) << error;  // brackets in a text do not count
    // Cleared so that the message checked below can only come from the next call.
    error.clear();
    EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth, ""), &error)) << "one level past it";
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
}

struct Pick {
    // The defaults differ from most of the values read below, so a field that was silently skipped
    // shows.
    Rank rank = Rank::Rare;
    Tier tier = Tier::High;
    std::vector<Rank> ranks;
};
DUSKREACH_RECORD(Pick, rank, tier, ranks)

// Designer data names an enumeration's values; a number reads too, for older files. A text that
// is neither fails the read, naming the member and the text, and saves keep writing numbers.
TEST(JsonTest, AnEnumerationReadsFromItsNameOrItsNumber) {
    struct Case {
        const char* text;
        Rank rank;  // what is read, when it reads
        Tier tier;
        const char* error;  // empty when it reads
    };
    // A number only has to fit the enum's underlying type, not to have a name: 7 reads as a Rank,
    // but -2147483649 is one below the range of int. Tier is a std::uint8_t, so 256 and -1 already
    // fall outside. Names are matched with their case, so "epic" is refused.
    for (Case c : std::vector<Case>{
             {R"({"rank":"Epic"})", Rank::Epic, Tier::High, ""},
             {R"({"rank":2})", Rank::Epic, Tier::High, ""},
             {R"({"rank":"Common","tier":0})", Rank::Common, Tier::Low, ""},
             {R"({"rank":"2"})", Rank::Epic, Tier::High, ""},  // as a map key is written
             {R"({"rank":7})", static_cast<Rank>(7), Tier::High, ""},  // a value of a newer build
             {R"({"rank":"Legendary"})", {}, {}, R"(rank: "Legendary" is not a name of Rank (Common, Rare, Epic))"},
             {R"({"rank":"epic"})", {}, {}, R"(rank: "epic" is not a name of Rank)"},
             {R"({"rank":""})", {}, {}, R"(rank: "" is not a name of Rank)"},
             {R"({"ranks":["Rare","Gold"]})", {}, {}, R"(ranks: "Gold" is not a name of Rank)"},
             {R"({"rank":1e10})", {}, {}, "rank: the number 10000000000.0 is out of range"},
             {R"({"rank":-2147483649})", {}, {}, "rank: the number -2147483649 is out of range"},
             {R"({"tier":256})", {}, {}, "tier: the number 256 is out of range"},
             {R"({"tier":-1})", {}, {}, "tier: the number -1 is out of range"},
             {R"({"tier":"High"})", {}, {}, R"(tier: "High" is not a name of Tier, which is written as a number)"},
             {R"({"tier":"300"})", {}, {}, R"(tier: "300" is not a name of Tier)"},
             {R"({"rank":[1]})", {}, {}, "rank: type must be a name or a number, but is array"},
         }) {
        Pick p;
        std::string error;
        const bool read = FromJsonText(c.text, p, &error);
        // An empty error marks a case that has to read.
        if (*c.error == '\0') {
            ASSERT_TRUE(read) << c.text << " gave: " << error;
            EXPECT_EQ(p.rank, c.rank) << c.text;
            EXPECT_EQ(p.tier, c.tier) << c.text;
        } else {
            EXPECT_FALSE(read) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        }
    }
    Pick p;
    p.rank = Rank::Epic;
    p.ranks = {Rank::Common};
    // Enums inside a list are written as numbers too, so the names accepted on reading never come
    // back out.
    EXPECT_EQ(ToJsonText(p), R"({"rank":2,"tier":1,"ranks":[0]})");
}

// Fields of different widths and signs, so each limit is tried on its own type.
struct Sizes {
    unsigned count = 0;
    std::uint8_t small = 0;
    long long big = 0;
    OrderedMap<int, int> byFloor;
};
DUSKREACH_RECORD(Sizes, count, small, big, byFloor)

// A number that does not fit its field fails the read for that field, wherever the field sits,
// and the field keeps what it had.
TEST(JsonTest, NumbersOutsideAFieldsRangeFailTheRead) {
    struct Bad {
        const char* text;
        const char* path;
    };
    // The numbers include the first ones past each end of int, 2147483648 and -2147483649. A plain
    // cast would turn 4294967296, which is 2^32, into 0 and read it as Common. An OrderedMap adds
    // its key to the path, as in counts.Rare, while the std::map stops at byName.
    for (Bad b : std::vector<Bad>{
             {R"({"floor":1e10})", "floor: "},
             {R"({"floor":-1e10})", "floor: "},
             {R"({"floor":1e300})", "floor: "},
             {R"({"floor":2147483648})", "floor: "},
             {R"({"floor":-2147483649})", "floor: "},
             {R"({"floor":18446744073709551615})", "floor: "},
             {R"({"rank":1e10})", "rank: "},
             {R"({"rank":4294967296})", "rank: "},
             {R"({"bag":[{"itemId":"x","quantity":1e10}]})", "bag.quantity: "},
             {R"({"counts":{"Rare":-1e19}})", "counts.Rare: "},
             {R"({"byName":{"a":3e9}})", "byName: "},
         }) {
        Record r;
        std::string error;
        EXPECT_FALSE(FromJsonText(b.text, r, &error)) << b.text;
        EXPECT_NE(error.find(b.path), std::string::npos) << b.text << " gave: " << error;
        EXPECT_NE(error.find("out of range"), std::string::npos) << b.text << " gave: " << error;
        // floor keeps its 0, both when its own number was refused and when another field failed.
        EXPECT_EQ(r.floor, 0) << b.text;
    }
    // 256 is one more than a std::uint8_t holds and 9223372036854775808, 2^63, one more than a
    // long long holds. A negative count must fail as well, not wrap round to a large unsigned
    // number.
    for (const char* text : {R"({"count":-1})", R"({"count":1e10})", R"({"small":256})", R"({"small":-1})",
                             R"({"big":1e19})", R"({"big":-1e300})", R"({"big":9223372036854775808})"}) {
        Sizes s;
        std::string error;
        EXPECT_FALSE(FromJsonText(text, s, &error)) << text;
        EXPECT_NE(error.find("out of range"), std::string::npos) << text << " gave: " << error;
    }
    // The edges still fit, and a whole number written as a float is read.
    Record r;
    // 2.0 has no fraction, so it reads as the enum value 2, Epic.
    ASSERT_TRUE(FromJsonText(R"({"floor":-2147483648,"revivesLeft":2147483647,"rank":2.0})", r));
    EXPECT_EQ(r.floor, -2147483648);
    EXPECT_EQ(r.revivesLeft, 2147483647);
    EXPECT_EQ(r.rank, Rank::Epic);
    Sizes s;
    ASSERT_TRUE(FromJsonText(R"({"count":4294967295,"small":255,"big":-9223372036854775808})", s));
    EXPECT_EQ(s.count, 4294967295u);
    EXPECT_EQ(s.small, 255);
    // The smallest long long cannot be written as a plain literal in C++, because the minus sign
    // is applied to a number that is already too big.
    EXPECT_EQ(s.big, std::numeric_limits<long long>::min());
}

// One field of each precision, since a number too big for a float can still fit a double.
struct Reals {
    float chance = 0.f;
    double far = 0.0;
};
DUSKREACH_RECORD(Reals, chance, far)

// A real beyond a float's range used to read as infinite, be written as null and come back as 0.
TEST(JsonTest, RealsOutsideAFloatsRangeFailTheReadLikeIntegers) {
    // The largest float is about 3.403e38, so 3.5e38 lies just past it and 3.4e38 below still
    // fits.
    for (const char* text : {R"({"chance":1e39})", R"({"chance":-1e39})", R"({"chance":3.5e38})"}) {
        Reals r;
        std::string error;
        EXPECT_FALSE(FromJsonText(text, r, &error)) << text;
        EXPECT_NE(error.find("chance: "), std::string::npos) << text << " gave: " << error;
        EXPECT_NE(error.find("out of range"), std::string::npos) << text << " gave: " << error;
    }
    Reals r;
    ASSERT_TRUE(FromJsonText(R"({"chance":3.4e38,"far":1e300})", r));
    EXPECT_FLOAT_EQ(r.chance, 3.4e38f);
    // Writing the read record must give the same text as one built from the same numbers, so
    // neither value turned into null.
    EXPECT_EQ(ToJsonText(r), ToJsonText(Reals{3.4e38f, 1e300}));
}

// A map key that is a number too big for the key type is an unknown key.
TEST(JsonTest, AnIntegerKeyOutsideItsRangeIsSkipped) {
    Testing::LogCapture log;
    Sizes s;
    // 99999999999 does not fit an int. Unlike a value out of range, such a key does not fail the
    // read: its entry is dropped with a warning and the other one stays.
    ASSERT_TRUE(FromJsonText(R"({"byFloor":{"3":1,"99999999999":2}})", s));
    EXPECT_EQ(s.byFloor.size(), 1u);
    EXPECT_EQ(s.byFloor.Get(3), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'99999999999'"));
    Record r;
    // 4294967297 is 2^32 + 1, which would wrap to 1 and pass for Rare if it were cut down to an
    // int.
    ASSERT_TRUE(FromJsonText(R"({"counts":{"4294967297":1}})", r));
    EXPECT_TRUE(r.counts.empty());
}

TEST(JsonTest, NestedFailuresNameTheWholePath) {
    Slot slot;
    Json j = Json::parse(R"({"slot":{"quantity":"many"}})");
    try {
        // ReadMember reports a failure by throwing, where FromJsonText returns false, so the path
        // can be checked here apart from the message.
        JsonDetail::ReadMember(j, "slot", slot);
        // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "slot.quantity");
        EXPECT_NE(std::string(e.what()).find("slot.quantity: type must be number"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Duskreach::Engine
