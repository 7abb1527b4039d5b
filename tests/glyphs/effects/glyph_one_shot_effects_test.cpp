// The glyph effects that change the character once when their node is applied.
#include "glyphs/effects/glyph_condition_enhance_effect.h"
#include "glyphs/effects/glyph_game_event_effect.h"
#include "glyphs/effects/glyph_immunity_effect.h"
#include "glyphs/effects/glyph_skill_upgradeable.h"
#include "glyphs/effects/glyph_stat_increase_effect.h"

#include "../../player/player_rig.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::Stats;

// Applies each one-shot effect to a fresh player rig and compares the events it raises with the
// values expected from its fields. The listeners are connected before ApplyGlyphEffect because the
// events come during that call, and no frame is stepped in between. An effect can be changed and
// applied again, and the next call works with its new fields. Descriptions are built from the
// fields and the given level, so they can be read from an effect that was never applied.
TEST(GlyphOneShotEffectsTest, AStatIncreaseGrowsWithTheLevelButItsFlatBoostsDoNot) {
    Testing::PlayerRig rig;
    GlyphStatIncreaseEffect effect;
    effect.statToBoost = {{Stats::DEF, 2.f}};
    effect.hasCooldownReduction = true;
    effect.cooldownReduction = 1.5f;
    effect.hasStaminaIncrease = true;
    effect.staminaIncrease = 4.f;
    effect.hasHealIncrease = true;
    effect.healIncrease = 10.f;
    std::vector<std::pair<Stats, float>> added;
    std::vector<float> cooldowns, stamina;
    // Declared after the vectors, so the connections are destroyed before the storage their
    // callbacks write to.
    Engine::Connections listening;
    listening += rig.hub().OnPermanentStatAdded.Subscribe([&](Stats s, float v) { added.emplace_back(s, v); });
    listening += rig.events().OnSkillCooldownChanged.Subscribe([&](float v, Player::SkillAction) { cooldowns.push_back(v); });
    listening += rig.events().OnStaminaCapacityChanged.Subscribe([&](float v) { stamina.push_back(v); });
    // Level 3 multiplies the per-level values: 2 DEF become 6, 1.5 of cooldown become 4.5 and 4 of
    // stamina become 12. The heal boost has no listener here and is checked through the
    // description.
    effect.ApplyGlyphEffect(*rig.object, 3);
    // Stops the test here if nothing was recorded, since the next lines index the vector.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, Stats::DEF);
    EXPECT_FLOAT_EQ(added[0].second, 6.f);
    // Comparing whole vectors also proves that the event came exactly once. 4.5 and 12 have exact
    // float values, so plain equality is enough.
    EXPECT_EQ(cooldowns, std::vector<float>{4.5f});
    EXPECT_EQ(stamina, std::vector<float>{12.f});

    // A node without points is described as if it had one, so level 0 shows +2 rather than +0.
    for (int level : {0, 1}) {
        const std::string text = effect.GetEffectDescription(level);
        // The closing tag belongs to the search, because a bare "+2" would also be found in a
        // longer number such as +20.
        EXPECT_NE(text.find("+2</color>"), std::string::npos) << level << ": " << text;
        EXPECT_NE(text.find("+10%"), std::string::npos) << level << ": the heal boost is shown without the level";
    }
    const std::string third = effect.GetEffectDescription(3);
    EXPECT_NE(third.find("+6</color>"), std::string::npos) << third;
    EXPECT_NE(third.find("+10%"), std::string::npos) << third;
    // The text brings its own leading line break, so whoever joins it to other text adds none.
    EXPECT_EQ(third.front(), '\n');
}

TEST(GlyphOneShotEffectsTest, ASkillUpgradeOfAnotherKindIsRefusedByName) {
    Testing::PlayerRig rig;
    // Both upgrade events raise the same counter, so a refused kind has to leave both of them
    // silent.
    int raised = 0;
    Engine::Connections listening;
    listening += rig.events().OnGlyphValueUpgradeable.Subscribe([&](const std::string&, Player::SkillAction, float) { ++raised; });
    listening += rig.events().OnGlyphBuffUpgradeable.Subscribe(
        [&](const std::string&, Player::SkillAction, const Combat::BuffParameters*) { ++raised; });
    GlyphSkillUpgradeable effect;
    effect.upgradeable = "WarCry";
    effect.upgradeType = Player::SkillModificationType::AddEffects;
    Testing::LogCapture log;
    effect.ApplyGlyphEffect(*rig.object, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unknown upgrade type: AddEffects"));
    EXPECT_EQ(raised, 0);
    effect.upgradeType = Player::SkillModificationType::UpgradeBuffEffect;
    // This kind passes its buff parameters along with the event, so they are filled in before the
    // effect is applied.
    effect.buffUpgrade = Combat::BuffParameters{};
    effect.ApplyGlyphEffect(*rig.object, 1);
    // The total is 1 after both applications, so the refused one added nothing and the accepted
    // one raised just one of the two events.
    EXPECT_EQ(raised, 1);
}

TEST(GlyphOneShotEffectsTest, ConditionImmunityAndEventNodesRaiseTheirEvents) {
    Testing::PlayerRig rig;
    std::vector<std::pair<Combat::ConditionType, float>> enhanced;
    std::vector<Combat::ElementType> elementImmunities;
    std::vector<std::string> events;
    Engine::Connections listening;
    listening += rig.hub().OnEnhanceConditionDamage.Subscribe([&](Combat::ConditionType t, float v) { enhanced.emplace_back(t, v); });
    listening += rig.hub().OnElementImmunity.Subscribe([&](Combat::ElementType t, bool) { elementImmunities.push_back(t); });
    listening += Foundation::GameStaticEvents::OnGameEvent.Subscribe([&](std::string_view name) { events.emplace_back(name); });

    GlyphConditionEnhanceEffect stun;
    stun.conditionType = Combat::ConditionType::Stun;
    stun.boostValue = 12.f;
    stun.ApplyGlyphEffect(*rig.object, 1);
    ASSERT_EQ(enhanced.size(), 1u);
    EXPECT_EQ(enhanced[0].first, Combat::ConditionType::Stun);
    // Stun still raised its event above; only its text is empty.
    EXPECT_EQ(stun.GetEffectDescription(1), "") << "only damage-over-time conditions describe themselves";
    // The copy keeps the boost of 12 and changes the type alone, so the type decides whether there
    // is a text. The boost is written with one decimal.
    GlyphConditionEnhanceEffect burn = stun;
    burn.conditionType = Combat::ConditionType::Burn;
    EXPECT_NE(burn.GetEffectDescription(1).find("+12.0%"), std::string::npos) << burn.GetEffectDescription(1);

    GlyphImmunityEffect immunity;
    // The switch is off while the list is filled, to show that the list alone grants no immunity.
    immunity.immuneToElement = false;
    immunity.elementImmunities = {Combat::ElementType::Ignis};
    immunity.ApplyGlyphEffect(*rig.object, 1);
    EXPECT_TRUE(elementImmunities.empty());
    EXPECT_NE(immunity.GetEffectDescription(1).find("IGNIS"), std::string::npos) << "listed though switched off";
    immunity.immuneToElement = true;
    immunity.ApplyGlyphEffect(*rig.object, 1);
    // Exactly one entry after two applications: the first, made while switched off, left nothing
    // behind.
    EXPECT_EQ(elementImmunities, std::vector<Combat::ElementType>{Combat::ElementType::Ignis});

    GlyphGameEventEffect parry;
    parry.gameEvent = "Paladin_EfficientParry";
    parry.ApplyGlyphEffect(*rig.object, 1);
    // The game event is shared by the whole program, so the name is searched for and other names
    // may stand beside it.
    EXPECT_NE(std::find(events.begin(), events.end(), "Paladin_EfficientParry"), events.end());
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
