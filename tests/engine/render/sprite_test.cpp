/*
 * Checks that SpriteFromJson reads a JSON description field by field: a field it cannot accept is
 * logged as an error that quotes the field's name and keeps its default, while the other fields
 * are still read.
 */
#include "engine/render/sprite.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Duskreach::Engine {
namespace {

TEST(SpriteTest, ReadsADescriptionAndSkipsInvalidFieldsWithAnError) {
    Testing::LogCapture log;
    Sprite s = SpriteFromJson(nlohmann::json::parse(
        R"({"name": "orb", "shape": "circle", "size": [2, 3], "color": "#FF0000", "outlineWidth": -1})"));
    EXPECT_EQ(s.name, "orb");
    EXPECT_EQ(s.shape, Shape::Circle);
    EXPECT_FLOAT_EQ(s.size.y, 3.f);
    // A width of -1 is refused, so the field must hold what a default-built Sprite has. Comparing
    // with Sprite{} keeps the check right if that default changes.
    EXPECT_FLOAT_EQ(s.outlineWidth, Sprite{}.outlineWidth);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'outlineWidth'"));
}

// A name that is not a text used to throw out of the reader and end the game.
TEST(SpriteTest, ANameThatIsNotATextIsLoggedAndTheRestRead) {
    for (const char* text : {R"({"name": 5, "shape": "ring"})", R"({"name": ["a"], "shape": "ring"})",
                             R"({"name": {"x": 1}, "shape": "ring"})", R"({"name": true, "shape": "ring"})"}) {
        Testing::LogCapture log;
        Sprite s;
        EXPECT_NO_THROW(s = SpriteFromJson(nlohmann::json::parse(text))) << text;
        EXPECT_EQ(s.name, Sprite{}.name) << text;
        EXPECT_EQ(s.shape, Shape::Ring) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'name'")) << text;
    }
}

}  // namespace
}  // namespace Duskreach::Engine
