#include "foundation/resources/sprite_atlas.h"

#include "engine/assets/assets.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// Sprites are looked up by name: an entry whose name is not a text is skipped with an error and
// does not end the game, and the atlas keeps the rest.
TEST(SpriteAtlasTest, EntriesWithoutATextNameAreSkippedAndTheRestKept) {
    Testing::LogCapture log;
    Engine::Asset asset;
    asset.type = SpriteAtlas::kAssetType;
    asset.address = "Atlas_Test";
    asset.data = Engine::Json::parse(R"({"sprites": [{"name": "dot", "shape": "circle"}, {"name": 5}, {"name": null},
                                                      {"shape": "box"}, "box", [1, 2], {"name": "ring", "shape": "ring"}]})");
    std::shared_ptr<const SpriteAtlas> atlas;
    ASSERT_NO_THROW(atlas = SpriteAtlas::FromAsset(asset));
    EXPECT_EQ(atlas->sprites.size(), 2u);
    ASSERT_NE(atlas->GetSprite("dot"), nullptr);
    EXPECT_EQ(atlas->GetSprite("ring")->shape, Engine::Shape::Ring);
    EXPECT_EQ(log.Count("has no text \"name\""), 5);
}

TEST(SpriteAtlasTest, APictureWithANumberForANameStillReads) {
    Testing::LogCapture log;
    Engine::Asset asset;
    asset.type = "Sprite";
    asset.address = "Picture";
    asset.data = Engine::Json::parse(R"({"name": 12, "shape": "diamond"})");
    std::optional<Engine::Sprite> sprite;
    ASSERT_NO_THROW(sprite = SpriteFromAsset(asset));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->shape, Engine::Shape::Diamond);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'name'"));
}

}  // namespace
}  // namespace Duskreach::Foundation
