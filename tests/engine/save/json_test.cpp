#include "engine/save/json.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {

enum class Rank { Common, Rare, Epic };
template <>
struct EnumNames<Rank> {
    static constexpr std::string_view names[] = {"Common", "Rare", "Epic"};
};

namespace {

struct Slot {
    std::string itemId;
    int quantity = 0;
    bool operator==(const Slot&) const = default;
};
DUSKREACH_RECORD(Slot, itemId, quantity)

struct Record {
    int floor = 0;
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
    r.chance = 0.25f;
    r.bag = {{"Potion", 3}, {"Sword", 1}};
    r.counts[Rank::Rare] = 4;  // insertion order, not value order
    r.counts[Rank::Common] = 9;
    r.byName["b"] = 2;
    r.byName["a"] = 1;
    const std::string text = ToJsonText(r);
    EXPECT_EQ(text,
              R"({"floor":7,"revivesLeft":1,"rank":2,"chance":0.25,"currentId":null,)"
              R"("bag":[{"itemId":"Potion","quantity":3},{"itemId":"Sword","quantity":1}],)"
              R"("counts":{"Rare":4,"Common":9},"byName":{"a":1,"b":2},"valid":false})");
    Record back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back, r);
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
    ASSERT_TRUE(FromJsonText(R"({"tuning":{"reward":{"itemId":"Gem"}},"level":null})", asset));
    EXPECT_FLOAT_EQ(asset.tuning.speed, 1.f);
    EXPECT_EQ(asset.tuning.reward.itemId, "Gem");
    EXPECT_EQ(asset.level, 0);
    std::string error;
    EXPECT_FALSE(FromJsonText(R"({"tuning":{"speed":"fast"}})", asset, &error));
    EXPECT_EQ(error, "tuning.speed: type must be number, but is string");
}

TEST(JsonTest, MalformedInputFailsWithAMessage) {
    struct Bad {
        const char* text;
        const char* fragment;
    };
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

TEST(JsonTest, NestedFailuresNameTheWholePath) {
    Slot slot;
    Json j = Json::parse(R"({"slot":{"quantity":"many"}})");
    try {
        JsonDetail::ReadMember(j, "slot", slot);
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "slot.quantity");
        EXPECT_NE(std::string(e.what()).find("slot.quantity: type must be number"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Duskreach::Engine
