#include "engine/save/json_writer.h"

#include "engine/save/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Duskreach::Engine {
namespace {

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
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{42}, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()})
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
    EXPECT_EQ(ParseJson(text).value_or(Json()), doc);
}

TEST(JsonWriter, ReusedStringKeepsItsRoom) {
    std::string text;
    for (int round = 0; round < 2; ++round) {
        JsonWriter w(text);
        w.BeginArray();
        for (int i = 0; i < 100; ++i) w.Int(i);
        w.EndArray();
    }
    const std::size_t room = text.capacity();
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
