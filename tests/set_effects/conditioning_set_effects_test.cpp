// Scarlet Fury, Swift Strike and Stormbringer: what starts them, which hits roll their
// conditions and when they rest.
#include "set_effects/scarlet_fury.h"
#include "set_effects/stormbringer.h"
#include "set_effects/swift_strike.h"

#include "combat/action_chain_manager.h"
#include "combat/entity_stats.h"
#include "combat/heal_type.h"
#include "combat/health.h"
#include "combat/reaction.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::Stats;
using Player::SkillAction;

// At a chance of 100 % each roll stuns, so the number of stuns equals the number of times the
// effect rolled its conditions.
Combat::ConditionParameters SureStun() {
    Combat::ConditionParameters p;
    p.canStun = true;
    p.stunChance = 100.f;
    p.stunDuration = 0.5f;
    return p;
}

// The duration is a parameter because the tests need opposite things: 1 s fits inside the fury,
// while 10 s must outlast the gate of Swift Strike so that a second buff would stack on the first
// and be seen.
Combat::BuffParameters AtkBuff(float duration) {
    Combat::BuffParameters b;
    b.hasBuffEffect = true;
    b.statBoosts = {{Stats::ATK, 25.f}};
    b.buffDuration = duration;
    return b;
}

// Counts the stuns that land on one enemy by listening to that enemy's own events. The callback
// holds a pointer to this object, so the counter has to stay where it was built for as long as the
// connection lives.
struct StunCount {
    int stuns = 0;
    Engine::Connection keep;
    StunCount(Testing::SetEffectRig& f, Combat::EnemyEntity& enemy) {
        keep = f.BodyOf(enemy).events->OnConditionApplied.Subscribe([this](Combat::ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*) {
            // Other conditions come through the same event and are left out.
            if (type == Combat::ConditionType::Stun) ++stuns;
        });
    }
};

// The damage goes through Health, so the effects see a real change of HP. The attacker is the
// rig's first enemy, which means a test must add one before it calls this.
void HitPlayer(Testing::SetEffectRig& f, int amount) {
    Combat::DamageResult result(f.enemies.front()->entityStats.get(), f.playerStats(), amount, Combat::DamageType::Physical, false, false, false);
    f.rig.character->health->TakeDamage(result);
}

// Runs one fury from start to end with HP counted down from 1000: ready, active for 2 s, cooling
// for 3 s, then ready again. The stun counts add up over the whole test.
TEST(ConditioningSetEffectsTest, ScarletFuryStartsExactlyAtTheThresholdRollsOnBasicHitsOnlyAndRestsBeforeAnother) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    StunCount stun(f, enemy);
    f.rig.character->health->SetMaxHealth(1000);
    f.rig.character->health->SetHealth(1000);
    GearSetScarletFury asset;
    asset.percentHpTrigger = 40.f;
    asset.scarletDuration = 2.f;
    asset.cooldown = 3.f;
    asset.scarletBuffs = AtkBuff(1.f);
    asset.onHitConditions = SureStun();
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* fury = f.rig.object->GetComponentInChildren<GearScarletFuryComponent>();
    ASSERT_NE(fury, nullptr);
    const float atk = f.playerStats()->StatValue(Stats::ATK);

    f.Strike(enemy, {});
    // 1000 - 590 leaves 410, or 41 %. The hit of 10 further down brings it to 400, exactly the 40
    // % of the trigger.
    HitPlayer(f, 590);
    EXPECT_FALSE(fury->furyActive()) << "41 % is above";
    EXPECT_EQ(fury->GetPassiveDisplayablePercent(), 1.f) << "ready";
    HitPlayer(f, 10);
    ASSERT_TRUE(fury->furyActive()) << "exactly 40 % starts it";
    EXPECT_GT(f.playerStats()->StatValue(Stats::ATK), atk);
    // Half a second of the 2 s fury gives a fill of 0.25.
    f.rig.Seconds(0.5f);
    EXPECT_NEAR(fury->GetPassiveDisplayablePercent(), 0.25f, 0.05f) << "the fill rises during the fury";
    struct Case {
        SkillAction action;
        int stuns;
    };
    // The expected numbers are running totals. The skill hit and the hit without an action leave
    // it at 0, then each of the two basic hits adds one. The 0 of the first case also shows that
    // the strike before the fury did not roll.
    for (const Case c : {Case{SkillAction::A, 0}, Case{SkillAction::None, 0}, Case{SkillAction::NormalAttack, 1}, Case{SkillAction::LastComboAttack, 2}}) {
        f.Strike(enemy, {.action = c.action});
        EXPECT_EQ(stun.stuns, c.stuns) << static_cast<int>(c.action);
    }
    // 0.5 + 1.6 = 2.1 s, so the fury of 2 s is over and about 0.1 s of the cooldown has gone. The
    // fill has dropped from 1 to about 0.97, inside the tolerance.
    f.rig.Seconds(1.6f);
    EXPECT_FALSE(fury->furyActive());
    EXPECT_TRUE(fury->onCooldown());
    EXPECT_NEAR(fury->GetPassiveDisplayablePercent(), 1.f, 0.05f) << "the fill falls during the cooldown";
    f.Strike(enemy, {});
    // HP falls to 390 and is below the trigger, but the cooldown blocks the start. Nothing
    // remembers this hit for later.
    HitPlayer(f, 10);
    EXPECT_EQ(stun.stuns, 2) << "no rolls after the fury";
    EXPECT_FALSE(fury->furyActive()) << "low HP in the cooldown starts nothing";
    // The cooldown is over and HP is still low. The effect looks at HP when it changes, so the
    // passing of time alone starts nothing.
    f.rig.Seconds(3.1f);
    EXPECT_FALSE(fury->furyActive()) << "until a later change of HP";
    f.rig.character->health->Heal(5.f, Combat::HealType::HealFromAbility);
    EXPECT_TRUE(fury->furyActive()) << "a heal that stays below starts a new fury";
}

// A dodge does two separate things: it arms one strike and, if the gate is open, gives the buff.
// The test checks that the second dodge leaves the buff and the gate alone and that the armed
// strike does not pile up.
TEST(ConditioningSetEffectsTest, SwiftStrikeArmsOneBasicAttackOnADodgeNotAParryAndGivesOneBuffPerGate) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    StunCount stun(f, enemy);
    GearSetSwiftStrike asset;
    // This is the length of the gate between two buffs. The ATK boost itself runs for the 10 s
    // given to AtkBuff on the next line.
    asset.buffDuration = 3.f;
    asset.evadeBuff = AtkBuff(10.f);
    asset.firstStrikeConditions = SureStun();
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* swift = f.rig.object->GetComponentInChildren<GearSwiftStrikeComponent>();
    ASSERT_NE(swift, nullptr);
    EXPECT_EQ(swift->LoadableComponent(), nullptr);
    Combat::EntityStats& stats = *f.playerStats();
    const float atk = stats.StatValue(Stats::ATK);
    const Combat::DamageResult hit(enemy.entityStats.get(), f.playerStats(), 50, Combat::DamageType::Physical, false, false, false);

    // The flag tells the two kinds of evasion apart: false is a parry, true a dodge. The strike
    // that follows shows that the parry has left no stun waiting.
    f.rig.hub().InvokeDamageDodgedEvent(hit, false);
    f.Strike(enemy, {});
    EXPECT_FALSE(swift->firstStrikeArmed()) << "a parry arms nothing";
    EXPECT_EQ(stun.stuns, 0);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), atk, 1e-3f);

    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    const float buffed = stats.StatValue(Stats::ATK);
    EXPECT_GT(buffed, atk);
    // One second into the 3 s gate. The second dodge must leave 2 s on it; a restart would show 3.
    f.rig.Seconds(1.f);
    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    EXPECT_NEAR(stats.StatValue(Stats::ATK), buffed, 1e-3f) << "one buff within the gate";
    EXPECT_NEAR(swift->GetPassiveDisplayable(), 2.f, 0.05f) << "a second dodge does not restart the gate";
    EXPECT_TRUE(swift->firstStrikeArmed());
    // The skill hit neither stuns nor uses up the armed strike. The first basic attack then spends
    // it and the second finds nothing, so the total stays at 1.
    f.Strike(enemy, {.action = SkillAction::B});
    EXPECT_EQ(stun.stuns, 0) << "a skill hit leaves it armed";
    f.Strike(enemy, {.action = SkillAction::NormalAttack});
    f.Strike(enemy, {.action = SkillAction::NormalAttack});
    EXPECT_EQ(stun.stuns, 1) << "two dodges still arm one strike";
    EXPECT_FALSE(swift->firstStrikeArmed());
}

TEST(ConditioningSetEffectsTest, StormbringerAnswersOnlyThePlayersListedReactionsOnEnemies) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    auto& other = f.Enemy({2.f, 0.f, 0.f});
    // The effect lengthens the reaction chain kept by this manager, which stands on an object of
    // its own in the rig's world.
    Combat::ActionChainManager& chain = f.rig.world.CreateObject("Chains").AddComponent<Combat::ActionChainManager>();
    Combat::Reaction listed, unlisted;
    listed.reactionType = Combat::ReactionType::Freeze;
    unlisted.reactionType = Combat::ReactionType::Melt;
    // Case 1 meets every condition. Each later case changes a single field of it, the list, the
    // reaction, the applier or the target, so a failure points to the condition that was not
    // checked.
    struct Case {
        const char* what;
        std::vector<Combat::ReactionType> list;
        const Combat::Reaction* reaction;
        Combat::EntityStats* applier;
        Combat::EntityStats* target;
        bool acts;
    };
    const Case cases[] = {
        {"listed, by the player on an enemy", {listed.reactionType}, &listed, f.playerStats(), enemy.entityStats.get(), true},
        {"an empty list", {}, &listed, f.playerStats(), enemy.entityStats.get(), false},
        {"unlisted", {listed.reactionType}, &unlisted, f.playerStats(), enemy.entityStats.get(), false},
        {"caused by an enemy", {listed.reactionType}, &listed, other.entityStats.get(), enemy.entityStats.get(), false},
        {"on the player", {listed.reactionType}, &listed, f.playerStats(), f.playerStats(), false},
        {"no applier", {listed.reactionType}, &listed, nullptr, enemy.entityStats.get(), false},
    };
    for (const Case& c : cases) {
        GearSetStormbringer asset;
        asset.reactionTypes = c.list;
        asset.additionalReactionChain = 2;
        asset.conditionParameters = SureStun();
        asset.ExecutePassiveAbility(*f.rig.object);
        auto* storm = f.rig.object->GetComponentInChildren<GearStormbringerComponent>();
        ASSERT_NE(storm, nullptr);
        StunCount stun(f, enemy);
        // The manager is shared by all the cases and keeps its stacks, so the test compares the
        // growth and not the total.
        const int before = chain.GetReactionChainStacks();
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(c.reaction, c.applier, c.target);
        EXPECT_EQ(stun.stuns, c.acts ? 1 : 0) << c.what;
        EXPECT_EQ(chain.GetReactionChainStacks() - before, c.acts ? 2 : 0) << c.what;
        // The component is new in each case, so its first counter starts from 0 and holds just the
        // 2 links added here.
        EXPECT_EQ(storm->GetPassiveData(), (Gear::GearSetCounters{c.acts ? 2 : 0, 0, 0, 0})) << c.what;
        // Takes the component off before the next case. Left in place, it could answer the next
        // reaction as well, or be the one the lookup finds.
        storm->RemoveEffect();
        f.rig.Frames(1);
    }
}

}  // namespace
}  // namespace Duskreach::SetEffects
