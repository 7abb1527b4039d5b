// ConditionMark, ElementMark and FieldStrategy: the enemy's state that sets them off, what they
// deal or change, and that FieldStrategy takes its changes back when it goes.
#include "set_effects/condition_mark.h"
#include "set_effects/element_mark.h"
#include "set_effects/field_strategy.h"

#include "set_effect_rig.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::ConditionType;
using Player::PassiveCategory;
using Player::SkillAction;

// One set of numbers serves all the conditions, though each kind of mark uses its own part of it.
// Poison, for instance, adds the share of maximum health, while bleed returns a share of the
// summed hits.
GearSetConditionMark Mark(ConditionType type) {
    GearSetConditionMark mark;
    mark.conditionType = type;
    mark.triggerStacks = 5;
    mark.cooldown = 2.f;
    mark.markDuration = 1.f;
    mark.damageMultiplier = 50.f;
    mark.percentOfMaxHealth = 5.f;
    mark.healthRestore = 20.f;
    return mark;
}

TEST(MarkedEnemiesTest, APoisonBlastNeedsItsStacksLandsLaterAndRestsPerEnemy) {
    Testing::SetEffectRig f;
    auto& short_ = f.Enemy({});
    auto& full = f.Enemy({1.f, 0.f, 0.f});
    // The asset is a temporary that ends with this statement, so the component must have taken
    // what it needs from it by then.
    Mark(ConditionType::Poison).ExecutePassiveAbility(*f.rig.object);
    auto* mark = f.rig.object->GetComponentInChildren<GearConditionMarkComponent>();
    EXPECT_EQ(mark->PassiveIdentifier(), "Letal Touch");
    // Placing the stacks triggers nothing by itself. The strikes afterwards set off the blast, and
    // four stacks against a trigger of five are not enough.
    f.Stacks(short_, ConditionType::Poison, 4);
    f.Stacks(full, ConditionType::Poison, 5);

    f.Strike(short_, {});
    f.Strike(full, {});
    // Looks at 0.15 s and again at 0.25 s, on both sides of the 0.2 s delay.
    f.rig.Seconds(0.15f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::DiscardDamage).empty()) << "the blast lands 0.2 s later";
    f.rig.Seconds(0.1f);
    const auto blasts = f.HitsOf(PassiveCategory::DiscardDamage);
    ASSERT_EQ(blasts.size(), 1u) << "four stacks are one short";
    EXPECT_EQ(blasts[0]->enemy, &full);
    EXPECT_EQ(blasts[0]->result.damageType, Combat::DamageType::Poison);
    // ATK 200 x 50 % + 5 % of 100000 HP.
    EXPECT_EQ(blasts[0]->result.damageAmount, 5100);

    // This strike comes 0.25 s after the first, inside the 2 s cooldown. It must be dropped and
    // not saved up, or a blast would appear in the following half second.
    f.Strike(full, {});
    f.rig.Seconds(0.5f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 1u) << "inside the cooldown";
    // The clock now stands at about 2.35 s, past the cooldown, so the next strike may blast again.
    // Two blasts of 5100 make the 10200 checked below.
    f.rig.Seconds(1.6f);
    f.Strike(full, {});
    f.rig.Seconds(0.3f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 2u) << "after it";
    EXPECT_EQ(mark->damageDealt(), 10200);
}

TEST(MarkedEnemiesTest, ABleedMarkSumsItsHitsReturnsHalfAndHealsAFifth) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({});
    Mark(ConditionType::Bleed).ExecutePassiveAbility(*f.rig.object);
    auto* mark = f.rig.object->GetComponentInChildren<GearConditionMarkComponent>();
    Combat::Health& health = *f.rig.character->health;
    // Starts the player low so that the heal has room: 50 plus 20 gives the 70 expected at the
    // end.
    health.SetCurrentHp(50);
    f.Stacks(enemy, ConditionType::Bleed, 5);
    // This hit opens the mark and is also part of its sum: 100 + 50 + 50 = 200, of which half,
    // 100, is returned. Leaving it out would give 50, and counting the discarded hit would give
    // 125.
    f.Strike(enemy, {.amount = 100});
    f.rig.Seconds(0.3f);
    f.Strike(enemy, {.amount = 50});
    f.Strike(enemy, {.amount = 50, .category = PassiveCategory::DiscardDamage});  // not summed
    f.rig.Seconds(0.3f);
    f.Strike(enemy, {.amount = 50});
    // The checks fall at about 1.05, 1.15 and 1.25 s. The mark lasts 1 s and its blow comes 0.2 s
    // later, so it lands between the last two.
    f.rig.Seconds(0.45f);
    // The one discarded hit counted here is the test's own strike from above, which is why the
    // mark's blow is found at index 1.
    EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 1u) << "the mark still runs";
    f.rig.Seconds(0.1f);
    ASSERT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 1u) << "and its blow waits 0.2 s";
    f.rig.Seconds(0.1f);
    const auto blows = f.HitsOf(PassiveCategory::DiscardDamage);
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[1]->result.damageAmount, 100);
    EXPECT_EQ(blows[1]->result.damageType, Combat::DamageType::Bleed);
    // A fifth of the returned 100, not of the 200 that were summed.
    EXPECT_EQ(mark->healthRestored(), 20);
    EXPECT_EQ(health.GetCurrentHp(), 70);
}

TEST(MarkedEnemiesTest, DecayRollsOnDecayHitsAndOtherConditionsNeverAct) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({});
    GearSetConditionMark decay = Mark(ConditionType::Decay);
    decay.decayCondi.canStun = true;
    // A certain stun turns each roll into something that can be counted.
    decay.decayCondi.stunChance = 100.f;
    decay.decayCondi.stunDuration = 1.f;
    decay.ExecutePassiveAbility(*f.rig.object);
    GearSetConditionMark burn = Mark(ConditionType::Burn);
    burn.ExecutePassiveAbility(*f.rig.object);
    // Both components have the same type, so they are told apart by the order in which they were
    // installed: decay first, burn second.
    const auto marks = f.rig.object->GetComponentsInChildren<GearConditionMarkComponent>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->PassiveIdentifier(), "Void Touch");
    // Burn is a condition the mark has no special behaviour for. It falls back to the general name
    // and an empty description, and must not act even with its five stacks in place.
    EXPECT_EQ(marks[1]->PassiveIdentifier(), "Condition Mark");
    EXPECT_EQ(marks[1]->GetDescription(), "");

    int stuns = 0;
    Engine::Connection c = f.BodyOf(enemy).events->OnConditionApplied.Subscribe(
        [&](ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*) { stuns += type == ConditionType::Stun; });
    f.Stacks(enemy, ConditionType::Decay, 5);
    f.Stacks(enemy, ConditionType::Burn, 5);
    f.Strike(enemy, {});
    EXPECT_EQ(stuns, 0) << "a physical hit rolls nothing";
    // The two hits follow each other with no time between them, and both roll. The 2 s cooldown
    // from the shared settings therefore does not hold decay back.
    f.Strike(enemy, {.type = Combat::DamageType::Decay});
    f.Strike(enemy, {.type = Combat::DamageType::Decay});
    EXPECT_EQ(stuns, 2) << "every decay hit rolls";
    // Long enough for any blow with the 0.2 s delay to land, so the empty list shows that neither
    // mark deals damage.
    f.rig.Seconds(1.f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::DiscardDamage).empty());
}

TEST(MarkedEnemiesTest, ElementMarkEchoesSkillHitsOnItsElementOnly) {
    Testing::SetEffectRig f;
    Testing::ElementKit kit;
    auto& enemy = f.Enemy({});
    // The handler is added by hand and has to be linked twice: to the reaction table it looks
    // results up in, and to the enemy.
    auto& handler = f.BodyOf(enemy).object->AddComponent<Combat::ElementHandler>();
    handler.reactionResult = &kit.table;
    enemy.elementHandler = &handler;
    f.rig.Frames(1);
    GearSetElementMark mark;
    mark.element = Combat::ElementType::Aqua;
    mark.markedDamagePercent = 50.f;
    mark.ExecutePassiveAbility(*f.rig.object);
    EXPECT_EQ(f.rig.object->GetComponentInChildren<GearElementMarkComponent>()->PassiveIdentifier(), "Undine Mark");

    // A skill action alone is not enough: the enemy carries no element yet, so there is no echo.
    f.Strike(enemy, {.action = SkillAction::A, .amount = 100});
    EXPECT_TRUE(f.HitsOf(PassiveCategory::DiscardDamage).empty()) << "no element on the enemy";
    handler.ApplyElement(f.playerStats(), kit.Get(Combat::ElementType::Aqua));
    f.Strike(enemy, {.action = SkillAction::None, .amount = 100});
    f.Strike(enemy, {.action = SkillAction::A, .amount = 100, .category = PassiveCategory::DiscardDamage});
    // The single entry is the discarded strike made by the test itself. An echo of either strike
    // would raise the count to two.
    EXPECT_EQ(f.HitsOf(PassiveCategory::DiscardDamage).size(), 1u) << "passive and discarded hits are not echoed";
    f.Strike(enemy, {.action = SkillAction::NormalAttack, .amount = 100, .type = Combat::DamageType::Magical});
    const auto echoes = f.HitsOf(PassiveCategory::DiscardDamage);
    ASSERT_EQ(echoes.size(), 2u) << "the echo never echoes itself";
    // Half of 100, with the damage type taken from the hit that set it off. The echo is itself a
    // discarded hit, which keeps it from setting off another.
    EXPECT_EQ(echoes[1]->result.damageAmount, 50);
    EXPECT_EQ(echoes[1]->result.damageType, Combat::DamageType::Magical);
}

TEST(MarkedEnemiesTest, FieldStrategyFollowsTheCountAndTakesEveryChangeBackWhenRemoved) {
    Testing::SetEffectRig f;
    auto& a = f.Enemy({});
    auto& b = f.Enemy({1.f, 0.f, 0.f});
    Combat::EntityStats& statsA = *a.entityStats;
    const float before = statsA.StatValue(Combat::Stats::DEF);
    GearSetFieldStrategy field;
    field.statDebuff = {Combat::Stats::DEF, -4.f};
    field.ExecutePassiveAbility(*f.rig.object);
    auto* strategy = f.rig.object->GetComponentInChildren<GearFieldStrategyComponent>();
    // The test overwrites this set directly, so no condition event announces the change. The
    // effect has to notice it by looking at the enemy again within the 0.3 s that follow.
    auto& carried = f.BodyOf(a).conditions->carried;

    struct Step {
        std::set<ConditionType> conditions;
        float change;
    };
    // Each counted condition is worth -4 DEF. Two of them give -8, and swapping Fear for Root
    // keeps it there. The third step carries four conditions but expects -12, three times -4, as
    // StatDebuff adds nothing. An empty set brings the change back to 0.
    const Step steps[] = {
        {{ConditionType::Slow, ConditionType::Fear}, -8.f},
        {{ConditionType::Slow, ConditionType::Root}, -8.f},
        {{ConditionType::Slow, ConditionType::Fear, ConditionType::StatDebuff, ConditionType::Root}, -12.f},
        {{}, 0.f},
    };
    for (const Step& s : steps) {
        carried = s.conditions;
        f.rig.Seconds(0.3f);
        // Reads the sum of all changes to the stat, so an old change left in place would show: the
        // second step would read -16 instead of -8.
        EXPECT_FLOAT_EQ(statsA.ChangeTotal(Combat::Stats::DEF), s.change) << s.conditions.size() << " conditions";
    }
    carried = {ConditionType::Slow};
    f.BodyOf(b).conditions->carried = {ConditionType::Fear, ConditionType::Slow};
    f.rig.Seconds(0.3f);
    // Three conditions are spread over two enemies, so the count of two means one record per enemy
    // and not one per condition.
    EXPECT_EQ(strategy->recorded(), 2u);
    strategy->RemoveEffect();
    // No frame runs after the removal, so the changes on both enemies must be undone within the
    // call itself.
    EXPECT_FLOAT_EQ(statsA.ChangeTotal(Combat::Stats::DEF), 0.f);
    EXPECT_FLOAT_EQ(b.entityStats->ChangeTotal(Combat::Stats::DEF), 0.f);
    EXPECT_FLOAT_EQ(statsA.StatValue(Combat::Stats::DEF), before);
}

}  // namespace
}  // namespace Duskreach::SetEffects
