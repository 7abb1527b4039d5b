/*
 * Loads the shared game tables with InitializeOnLoad and reads them back through Instance, first
 * from the shipped data and then from assets that the test registers. The set is shared by the
 * whole process, so the fixture restores it after each test.
 */
#include "foundation/resources/game_resources.h"

#include "engine/assets/assets.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Foundation {
namespace {

class GameResourcesTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The reset comes first: the load after it must find the shipped set, not an asset
        // registered by a test.
        Engine::Assets::Reset();
        GameResources::InitializeOnLoad();
    }
};

TEST_F(GameResourcesTest, TheShippedSetHoldsEveryTableTheGameReads) {
    GameResources::InitializeOnLoad();
    const GameResources& r = GameResources::Instance();
    EXPECT_EQ(r.elements.size(), 4u);
    ASSERT_TRUE(r.elementCombinations.contains("combinations"));
    EXPECT_EQ(r.elementCombinations["combinations"].size(), 12u);
    std::set<int> reactions;
    // A set counts distinct types, so two rows for one reaction cannot hide a missing one.
    for (const ReactionColor& c : r.feedbackTextConfig.reactionColors) reactions.insert(static_cast<int>(c.type));
    EXPECT_EQ(reactions.size(), 12u) << "one colour for each reaction";
    EXPECT_EQ(r.itemRarities.rarityColors.size(), 7u);
    EXPECT_FALSE(r.entityConditions.conditions.empty());
    EXPECT_FALSE(r.statToTextMap.empty());
    EXPECT_FLOAT_EQ(r.uiClick.soundEffectVolume, 1.f);
    EXPECT_FLOAT_EQ(r.notEnoughMana.soundEffectPitchRandomVariationMax, 1.2f);
    EXPECT_FALSE(r.deathShortCue.loop);
}

TEST_F(GameResourcesTest, ABrokenSetIsLoggedAndAnEmptyOneServes) {
    Engine::Asset broken;
    broken.type = "GameResources";
    broken.address = "GameResources";
    // A number where an object belongs makes the read fail.
    broken.data = Engine::Json{{"itemRarities", 5}};
    Engine::Assets::Register(broken);
    Testing::LogCapture log;
    GameResources::InitializeOnLoad();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameResources"));
    EXPECT_TRUE(GameResources::Instance().itemRarities.rarityColors.empty());

    // The copy keeps type and address, so the next load finds it in place of the broken one.
    Engine::Asset fixed = broken;
    fixed.data = Engine::Json{{"itemRarities", {{"rarityColors", {{{"rarity", 2}, {"color", "#FF8000"}}}}}}};
    Engine::Assets::Register(fixed);
    GameResources::InitializeOnLoad();
    ASSERT_EQ(GameResources::Instance().itemRarities.rarityColors.size(), 1u);
    // Hex 80 is 128, so green is 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(GameResources::Instance().itemRarities.rarityColors[0].color.g, 128.f / 255.f);
}

}  // namespace
}  // namespace Duskreach::Foundation
