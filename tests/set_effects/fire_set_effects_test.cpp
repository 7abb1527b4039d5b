// DragonOath, DragonAura and FlameCall: the gauge and its release, the ring's contact rhythm,
// and the follow-up hits and burn bonus of FlameCall.
#include "set_effects/dragon_aura.h"
#include "set_effects/dragon_oath.h"
#include "set_effects/flame_call.h"

#include "combat/element.h"
#include "combat/motion_events.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// A player who already wears the effect, with a full gauge at 20 and a breath radius of 2. The
// constructor keeps the installed component so that the tests can read its gauge.
struct OathRig : Testing::SetEffectRig {
    GearDragonOathComponent* oath = nullptr;
    OathRig() {
        GearSetDragonOath asset;
        asset.actionStacks = 20;
        asset.radius = 2.f;
        asset.cooldown = 5.f;
        asset.percentOfHpDamage = 5.f;
        asset.damageParams = {.damageType = Combat::DamageType::Physical, .baseDamage = 10.f, .multiplier = 1.f};
        asset.ExecutePassiveAbility(*rig.object);
        oath = rig.object->GetComponentInChildren<GearDragonOathComponent>();
    }
    // Announces an attack without striking anyone, so the entries in hits come from the effect and
    // from its burn.
    void Attack() { rig.hub().InvokeAutoAttackEvent(0, {1.f, 0.f, 0.f}, 1.f, false); }
    // Counts breath hits, one for each enemy struck, and not releases. A release that reaches
    // nobody leaves the number as it was. Breath and ticks share the Burn type, so the amount
    // separates them: 5 % of 100000 is 5000, well above the limit of 1000.
    std::size_t Breaths() const {
        std::size_t n = 0;
        // Burn ticks are a few dozen; a breath carries 5 % of 100000 HP.
        for (const auto& h : hits) n += h.result.damageType == Combat::DamageType::Burn && h.result.damageAmount > 1000;
        return n;
    }
};

TEST(FireSetEffectsTest, DragonOathFillsOnAttacksAndStepsAndBreathesOnlyAtAnAttackNearAnEnemy) {
    OathRig f;
    auto& inside = f.Enemy({1.f, 0.f, 0.f});
    auto& margin = f.Enemy({3.f, 0.f, 0.f});  // a unit beyond the radius: allows the breath, is not hit
    f.Attack();
    EXPECT_EQ(f.oath->gauge(), 10);
    // 10 + 10 reaches the 20 of a full gauge. With an enemy near, the same attack lets the breath
    // go and empties it.
    f.Attack();
    EXPECT_EQ(f.oath->gauge(), 0) << "the second attack fills and releases";
    f.rig.Seconds(0.5f);
    ASSERT_EQ(f.Breaths(), 1u);
    EXPECT_EQ(f.hits[0].enemy, &inside);
    Combat::DamageParameters expected{.damageType = Combat::DamageType::Physical, .baseDamage = 10.f, .multiplier = 1.f,
                                      .instanceHpPercentDamage = 5.f};
    Combat::DamageParameters plain = expected;
    plain.instanceHpPercentDamage = 0.f;
    // Works out the expected amount with the game's own calculator and the 5 % share included. The
    // plain result below leaves the share out and must be smaller, which proves that the share
    // counts.
    const int share = Combat::DamageCalculator::CalculateDamage(expected, f.playerStats(), inside.entityStats.get()).damageAmount;
    EXPECT_EQ(f.hits[0].result.damageAmount, share);
    EXPECT_GT(share, Combat::DamageCalculator::CalculateDamage(plain, f.playerStats(), inside.entityStats.get()).damageAmount);
    EXPECT_TRUE(f.BodyOf(inside).dot->HasCondition(Combat::ConditionType::Burn));

    // Half a second into the 5 s cooldown, these steps must be lost and not saved up for later.
    for (int i = 0; i < 10; ++i) f.rig.motion().InvokeMotionStepEvent();
    EXPECT_EQ(f.oath->gauge(), 0) << "frozen while cooling";
    // 5.5 s after the release the cooldown is over, and ten steps now fill the gauge to 20. It
    // stays full through the next second, as a release needs an attack.
    f.rig.Seconds(5.f);
    for (int i = 0; i < 10; ++i) f.rig.motion().InvokeMotionStepEvent();
    EXPECT_EQ(f.oath->gauge(), 20);
    f.rig.Seconds(1.f);
    EXPECT_EQ(f.Breaths(), 1u) << "steps never release";
    // At 3.9 this enemy is outside the radius of 2 but still near enough to allow a release, while
    // the other is far away. A gauge of 0 proves the release and the unchanged count proves that
    // it hit nobody.
    margin.object().SetPosition({3.9f, 0.f, 0.f});
    inside.object().SetPosition({30.f, 0.f, 0.f});
    f.Attack();
    f.rig.Seconds(0.5f);
    EXPECT_EQ(f.Breaths(), 1u) << "the enemy within reach let it go, but nobody stood in the radius";
    EXPECT_EQ(f.oath->gauge(), 0);
}

TEST(FireSetEffectsTest, DragonAuraBurnsOncePerContactCooldownAndRestsWhileThePlayerIsDead) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({0.5f, 0.f, 0.f});
    f.Enemy({5.f, 0.f, 0.f});
    GearSetDragonAura aura;
    aura.percentOfHp = 10.f;
    aura.contactCooldown = 1.f;
    aura.radius = 1.f;
    aura.ExecutePassiveAbility(*f.rig.object);
    // With contact at the start and one hit a second, 3 s give three hits. A fourth may fall right
    // on the last frame, hence the range.
    f.rig.Seconds(3.f);
    const std::size_t hits = f.hits.size();
    EXPECT_GE(hits, 3u);
    EXPECT_LE(hits, 4u);
    for (const auto& h : f.hits) {
        EXPECT_EQ(h.enemy, &enemy);
        EXPECT_EQ(h.result.damageType, Combat::DamageType::Burn);
        // The burn takes 10 % of the player's maximum HP, not of the enemy's.
        EXPECT_EQ(h.result.damageAmount, f.rig.character->health->GetMaxHP() / 10);
    }
    // Three seconds would bring about three more hits if the ring kept burning.
    Foundation::GameStaticEvents::InvokeGameEvent("CharacterDeath");
    f.rig.Seconds(3.f);
    EXPECT_EQ(f.hits.size(), hits);
    // A tenth of a second is enough for one hit and too short for two, so the ring burns again at
    // once after the revival and then keeps its rhythm.
    Foundation::GameStaticEvents::InvokeGameEvent("Revive");
    f.rig.Seconds(0.1f);
    EXPECT_EQ(f.hits.size(), hits + 1);
}

TEST(FireSetEffectsTest, FlameCallFollowsOtherTypesOnBurningEnemiesAndGivesItsBonusBack) {
    Testing::SetEffectRig f;
    // The burn bonus lives in this handler. Stats and character must both point to the same one,
    // which the test reads before, during and after the effect.
    auto& own = f.rig.object->AddComponent<Combat::ConditionDamageHandler>();
    f.playerStats()->conditionDamageHandler = &own;
    f.rig.character->conditionDamageHandler = &own;
    const float before = own.GetConditionDmgBonus(Combat::ConditionType::Burn);
    auto& burning = f.Enemy({});
    auto& cold = f.Enemy({1.f, 0.f, 0.f});
    GearSetFlameCall call;
    call.damageType = Combat::DamageType::Magical;
    call.extraDamageBonus = 50.f;
    call.burnDamageBonus = 30.f;
    call.ExecutePassiveAbility(*f.rig.object);
    // 30 % is added as 0.3 on top of whatever was there.
    EXPECT_FLOAT_EQ(own.GetConditionDmgBonus(Combat::ConditionType::Burn), before + 0.3f);
    Combat::Element::ApplyBurn(f.playerStats(), f.BodyOf(burning).health, 5.f);
    f.hits.clear();  // the first tick, and its own follow-up

    // Expected entries: 0 is the strike on the cold enemy, with no follow-up; 1 is the passive's
    // strike on the burning one; 2 is its follow-up of 50 % of 100; 3 is the magical strike. That
    // last one already has the follow-up's type and draws no other.
    f.Strike(cold, {.amount = 100});
    f.Strike(burning, {.action = SkillAction::None, .amount = 100, .category = PassiveCategory::ChainQuake});
    f.Strike(burning, {.amount = 100, .type = Combat::DamageType::Magical});
    ASSERT_EQ(f.hits.size(), 4u);
    EXPECT_EQ(f.hits[2].enemy, &burning) << "a passive's physical hit is followed up too";
    EXPECT_EQ(f.hits[2].result.damageType, Combat::DamageType::Magical);
    EXPECT_EQ(f.hits[2].result.damageAmount, 50);
    EXPECT_EQ(f.hits[3].result.damageType, Combat::DamageType::Magical) << "the magical hit itself, not followed";

    f.rig.object->GetComponentInChildren<GearFlameCallComponent>()->RemoveEffect();
    EXPECT_FLOAT_EQ(own.GetConditionDmgBonus(Combat::ConditionType::Burn), before);
}

}  // namespace
}  // namespace Duskreach::SetEffects
