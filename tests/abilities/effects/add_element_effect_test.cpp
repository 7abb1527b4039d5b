/*
 * Covers steps that hand something on through events instead of acting on a target themselves: an
 * element, damage parameters with the user's stat sheet, a delayed feedback effect, and a step
 * that does nothing but complete. The fixture listens on the caster's hub and stores what arrives,
 * while one shared callback counts completions. Each step completes during StartEffect, even when
 * a chance fails, the stat sheet is missing or the feedback is still waiting.
 */
#include "abilities/effects/add_element_effect.h"

#include "abilities/ability_data.h"
#include "abilities/effects/add_damage_effect.h"
#include "abilities/effects/add_delay_finish_effect.h"
#include "abilities/effects/add_feedback_effect.h"
#include "combat/combat_events.h"
#include "combat/element.h"
#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "support/element_kit.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

// The hand-over steps on a caster with a hub: what each raises, and that each completes at once.
class HandOverEffectsTest : public ::testing::Test {
protected:
    HandOverEffectsTest() {
        listening += caster.events->OnAddElementEffect.Subscribe([this](const Combat::Element* e) { elements.push_back(e); });
        listening += caster.events->OnSetDamageData.Subscribe(
            [this](Combat::EntityStats* stats, const Combat::DamageParameters& p, bool aoe) {
                dealers.push_back(stats);
                damage = p.baseDamage;
                area = aoe;
            });
    }
    std::shared_ptr<AbilityData> Data(Engine::Object* user) { return std::make_shared<AbilityData>(user); }

    Engine::World world;
    Testing::ElementKit kit;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity caster = Testing::MakeFightingEntity(world, {.table = &table, .name = "Caster"});
    std::vector<const Combat::Element*> elements;
    std::vector<Combat::EntityStats*> dealers;
    float damage = 0.f;
    bool area = false;
    int finished = 0;
    // Shared by the starts within a test, so finished holds their running total.
    EffectFinished count = [this] { ++finished; };
    // Declared last, so it is destroyed before the fields that the constructor's handlers write
    // to.
    Engine::Connections listening;
};

TEST_F(HandOverEffectsTest, AnElementWithChanceOneIsAlwaysHandedOnAndWithChanceZeroAlmostNever) {
    AddElementEffect effect;
    effect.elementType = Combat::ElementType::Terra;
    effect.applyChance = 1.f;
    // A fixed seed makes the chance rolls the same on each run.
    Engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) effect.StartEffect(Data(caster.object), count);
    EXPECT_EQ(finished, 20);
    for (const Combat::Element* e : elements) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->elementType, Combat::ElementType::Terra);
    }
    // Drops the first batch, so the 20 counted below come from the starts with chance 0 alone.
    elements.clear();
    effect.applyChance = 0.f;
    for (int i = 0; i < 20; ++i) effect.StartEffect(Data(caster.object), count);
    // A failed roll does not silence the event: it is raised with a null element, so listeners
    // have to accept null.
    ASSERT_EQ(elements.size(), 20u) << "the event is raised with none";
    for (const Combat::Element* e : elements) EXPECT_EQ(e, nullptr);
}

TEST_F(HandOverEffectsTest, DamageGoesWithTheUsersStatSheetAndWithoutOneOnlyAWarningAndTheCompletion) {
    AddDamageEffect effect;
    effect.damageParameters.baseDamage = 12.f;
    effect.isAoe = true;
    effect.StartEffect(Data(caster.object), count);
    ASSERT_EQ(dealers.size(), 1u);
    EXPECT_EQ(dealers[0], caster.stats);
    EXPECT_FLOAT_EQ(damage, 12.f);
    EXPECT_TRUE(area);

    Testing::LogCapture log;
    Engine::Object& bare = world.CreateObject("Bare");
    // Gives the object a hub but no stat sheet, so it is the missing stats that lead to the
    // warning.
    bare.AddComponent<Combat::CombatEvents>();
    effect.StartEffect(Data(&bare), count);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "EntityStats component not found on user"));
    // Still the one dealer from the caster, while finished has gone up to 2 because the second
    // start completed as well.
    EXPECT_EQ(dealers.size(), 1u);
    EXPECT_EQ(finished, 2);
}

TEST_F(HandOverEffectsTest, AFeedbackComesAfterItsDelayWhileTheStepHasLongCompleted) {
    std::vector<Foundation::FeedbackEffectType> shown;
    listening += Foundation::GameStaticEvents::OnFeedbackEffectActivated.Subscribe(
        [&](Foundation::FeedbackEffectType type) { shown.push_back(type); });
    AddFeedbackEffect effect;
    effect.effectType = Foundation::FeedbackEffectType::CriticalHp;
    effect.delay = 2.f;
    effect.StartEffect(Data(caster.object), count);
    EXPECT_EQ(finished, 1);
    // 99 frames of 0.02 s make 1.98 s, just short of the 2 s delay, and 2 more make 2.02 s.
    // Comparing the whole list afterwards also shows that the feedback came once.
    world.StepFrames(99, 0.02f);
    EXPECT_TRUE(shown.empty());
    world.StepFrames(2, 0.02f);
    EXPECT_EQ(shown, (std::vector<Foundation::FeedbackEffectType>{Foundation::FeedbackEffectType::CriticalHp}));
}

TEST_F(HandOverEffectsTest, TheDelayFinishStepOnlyCompletes) {
    AddDelayFinishEffect effect;
    effect.StartEffect(Data(caster.object), count);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(elements.empty());
    EXPECT_TRUE(dealers.empty());
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
