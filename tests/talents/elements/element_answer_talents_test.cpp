// Talents that answer the player's elements and reactions with conditions, refunds, stacks and
// visuals.
#include "talents/elements/aeon_storm_component.h"
#include "talents/elements/element_condition_glyph_component.h"
#include "talents/elements/mist_veil_component.h"
#include "talents/elements/reaction_chain_enhancer_component.h"
#include "talents/revive/active_ability_glyph_component.h"
#include "talents/stats/cd_and_mp_reduction_glyph_component.h"
#include "talents/stats/element_stacking_stat_glyph_component.h"

#include "../talent_rig.h"
#include "combat/action_chain_manager.h"
#include "combat/enemy_details_so.h"
#include "enemies/enemy.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs::Effects {
namespace {

using Combat::ElementType;
using Foundation::GameStaticEvents;
using Player::SkillAction;

// Attaches talents to the player's rig, sends element, reaction and skill events, and checks what
// the talents send out in return: conditions, refunds, stacks, stat changes or a visual. Listeners
// collect outgoing events in vectors, which shows both their values and how often they came.
// Several tests send events without letting time pass, so a cooldown started too early or missing
// altogether changes the count. One shared enemy serves as the usual target.
struct ElementAnswers : ::testing::Test {
    Testing::TalentRig t;
    // Initialised from the rig, so it must be declared after it. Tests add further enemies and go
    // on using this reference, so the rig has to keep its enemies in place.
    Testing::FightingEntity& enemy = t.Enemy({2.f, 0.f});
};

TEST_F(ElementAnswers, TheConditionGoesOnlyToLivingEnemiesBelowTheBossTier) {
    auto& talent = t.Attach<ElementConditionGlyphComponent>([](ElementConditionGlyphComponent& c) {
        c.elementType = ElementType::Aqua;
        c.conditionType = Combat::ConditionType::Slow;
        c.conditionDuration = 2.f;
        c.effectCooldown = 1.f;
    });
    Testing::FightingEntity& boss = t.Enemy({-2.f, 0.f});
    auto details = std::make_shared<Enemies::EnemyDetailsSO>();
    details->enemyTier = Enemies::EnemyTier::Tier0;
    boss.object->GetComponent<Enemies::Enemy>()->EnemyDetails = details;
    std::vector<Combat::ConditionType> got;
    // The checks inside run only when the event comes; the comparison of got below proves that it
    // came exactly once. The condition is expected to name no applier.
    Engine::Connection listening = enemy.events->OnConditionApplied.Subscribe(
        [&](Combat::ConditionType type, float duration, float, Engine::Vec3, Combat::EntityStats* applier) {
            got.push_back(type);
            EXPECT_EQ(duration, 2.f);
            EXPECT_EQ(applier, nullptr);
        });
    // The boss goes first and no time passes afterwards, so a cooldown wrongly started here would
    // also keep the condition from the plain enemy.
    t.ApplyElement(ElementType::Aqua, boss);
    EXPECT_FALSE(talent.onCooldown) << "a boss";
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_EQ(got, std::vector<Combat::ConditionType>{Combat::ConditionType::Slow});
    EXPECT_TRUE(talent.onCooldown);
}

TEST_F(ElementAnswers, RefundsAndPermanentReductionsReachTheSkillBookAsEvents) {
    std::vector<std::pair<float, SkillAction>> refunds, costs, cooldowns;
    // Declared after the vectors, so the subscriptions go before the storage that their callbacks
    // write to.
    Engine::Connections listening;
    listening += t.rig.events().OnCooldownsRefunded.Subscribe([&](float s, SkillAction a) { refunds.emplace_back(s, a); });
    listening += t.rig.events().OnAbilityCostChanged.Subscribe([&](float s, SkillAction a) { costs.emplace_back(s, a); });
    listening += t.rig.events().OnSkillCooldownChanged.Subscribe([&](float s, SkillAction a) { cooldowns.emplace_back(s, a); });
    t.Attach<MistVeilComponent>([](MistVeilComponent& c) {
        c.elementType = ElementType::Aqua;
        c.skillCooldownRefund = SkillAction::B;
        c.cooldownRefunded = 1.5f;
        c.effectCooldown = 3.f;
    });
    t.ApplyElement(ElementType::Aqua, enemy);
    // The second application falls into the 3 s cooldown, so a single refund is expected.
    t.ApplyElement(ElementType::Aqua, enemy);
    EXPECT_EQ(refunds, (std::vector<std::pair<float, SkillAction>>{{1.5f, SkillAction::B}}));
    // The reductions are sent while the talent is being attached, with no element or hit needed,
    // so the listeners have to be in place before this line. The setup names no skill slot: the
    // cost change goes out with None and the cooldown change with A.
    t.Attach<CdAndMpReductionGlyphComponent>([](CdAndMpReductionGlyphComponent& c) {
        c.cooldownReduction = c.mpCostReduction = true;
        c.cooldownReductionAmount = 10.f;
        c.mpCostReductionPercent = 5.f;
    });
    EXPECT_EQ(costs, (std::vector<std::pair<float, SkillAction>>{{5.f, SkillAction::None}}));
    EXPECT_EQ(cooldowns, (std::vector<std::pair<float, SkillAction>>{{10.f, SkillAction::A}}));
}

TEST_F(ElementAnswers, ReactionStacksComeOnEveryReactionWithoutACooldown) {
    Combat::ActionChainManager::InitializeOnLoad();
    auto& chains = t.rig.world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>();
    auto& enhancer = t.Attach<ReactionChainEnhancerComponent>([](ReactionChainEnhancerComponent& c) {
        c.reactionTypes = {Combat::ReactionType::Ignite};
        c.additionalReactionStacks = 2;
    });
    const Combat::Reaction& ignite = t.kit.ReactionOf(ElementType::Venti, ElementType::Ignis);
    // Stops the test if the kit pairs these elements differently, because the count of 0 below
    // would then pass for the wrong reason.
    ASSERT_EQ(ignite.reactionType, Combat::ReactionType::Ignite);
    // The first stats belong to the one who caused the reaction. Here that is the enemy; in the
    // two calls below it is the player, with the same target.
    GameStaticEvents::InvokeReactionTriggeredEvent(&ignite, enemy.stats, enemy.stats);
    EXPECT_EQ(chains.GetReactionChainStacks(), 0) << "not the player's reaction";
    GameStaticEvents::InvokeReactionTriggeredEvent(&ignite, &t.stats(), enemy.stats);
    GameStaticEvents::InvokeReactionTriggeredEvent(&ignite, &t.stats(), enemy.stats);
    // Two reactions with 2 extra stacks each, sent without a pause. A cooldown between them would
    // leave the count at 2.
    EXPECT_EQ(chains.GetReactionChainStacks(), 4);
    EXPECT_FALSE(enhancer.onCooldown);
    Combat::ActionChainManager::InitializeOnLoad();
}

TEST_F(ElementAnswers, ElementStacksCountEnemiesOnlyAndTheStormCountsUpToItsThreshold) {
    auto& stacks = t.Attach<ElementStackingStatGlyphComponent>([](ElementStackingStatGlyphComponent& c) {
        c.statToIncrease = Combat::Stats::ATK;
        c.statIncreasePerStack = 3.f;
        c.stackDuration = 1.f;
        c.maxStacks = 2;
    });
    auto& storm = t.Attach<AeonStormComponent>([](AeonStormComponent& c) {
        c.elementType = ElementType::Venti;
        c.elementApplications = 2;
        c.effectCooldown = 1.f;
    });
    // Built outside the rig's Enemy helper and given a body marked as no enemy, so it can take an
    // element without counting as a foe.
    Testing::FightingEntity bare = Testing::MakeFightingEntity(t.rig.world, {.name = "Crate"});
    AddBody(bare, t.kit, {.position = {4.f, 0.f}, .enemy = false});
    t.ApplyElement(ElementType::Venti, bare);
    EXPECT_EQ(stacks.stacks, 0) << "not an enemy";
    EXPECT_EQ(storm.GetPassiveDisplayable(), 1.f) << "the storm counts every application by the player";
    // The crate already brought the storm to 1 of 2. The first of these applications fires it and
    // sets its count to 0, and the other two fall into its cooldown uncounted. The stat stacks
    // rise with the first two and stop at their maximum of 2, which gives 2 * 3 = 6 ATK.
    for (int i = 0; i < 3; ++i) t.ApplyElement(ElementType::Venti, enemy);
    EXPECT_EQ(stacks.GetPassiveDisplayable(), 2.f);
    EXPECT_EQ(t.stats().ChangeTotal(Combat::Stats::ATK), 6.f);
    EXPECT_TRUE(storm.onCooldown);
    EXPECT_EQ(storm.currentApplications, 0);
    // Longer than two stack durations of 1 s, so the stacks are gone whether they lapse together
    // or one after the other, and the ATK change must be back to 0 with them.
    t.rig.Seconds(2.2f);
    EXPECT_EQ(stacks.stacks, 0);
    EXPECT_EQ(t.stats().ChangeTotal(Combat::Stats::ATK), 0.f);
}

TEST_F(ElementAnswers, TheTalentSkillsVisualAnswersItsOwnSlotOnly) {
    Engine::Object& look = t.rig.world.CreateObject("Skill look");
    t.Attach<ActiveAbilityGlyphComponent>([&](ActiveAbilityGlyphComponent& c) {
        c.hasVisualEffectInChildren = true;
        c.visualEffectPrefab = &look;
        c.visualEffectDuration = 0.5f;
    });
    // The object was not switched off by the test, so it is attaching the talent that hides the
    // visual.
    EXPECT_FALSE(look.activeSelf());
    for (SkillAction other : {SkillAction::A, SkillAction::D, SkillAction::Dodge}) GameStaticEvents::InvokeAbilityExecutedEvent(other);
    EXPECT_FALSE(look.activeSelf());
    GameStaticEvents::InvokeAbilityExecutedEvent(SkillAction::TalentSkill);
    EXPECT_TRUE(look.activeSelf());
    // Just past the visual's 0.5 s.
    t.rig.Seconds(0.6f);
    EXPECT_FALSE(look.activeSelf());
}

}  // namespace
}  // namespace Duskreach::Glyphs::Effects
