// Chronostasis, EarthDomain and FutureInsight: what starts them, what they guard and when
// they rest.
#include "set_effects/chronostasis.h"
#include "set_effects/earth_domain.h"
#include "set_effects/future_insight.h"

#include "combat/reaction.h"
#include "player/player_controller.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Player::PassiveCategory;

// Finds the component that ExecutePassiveAbility put on or below the player object. Tests assert
// the pointer or go straight on to read it, so the asset must be executed before this lookup.
template <class C>
C* Installed(Testing::SetEffectRig& f) {
    return f.rig.object->GetComponentInChildren<C>();
}

// Sets maximum and current health to the same value, which makes a hit's share easy to read: at
// 1000 HP, 100 points of damage are 10 % of the maximum.
void FullHealth(Testing::SetEffectRig& f, int hp = 1000) {
    f.rig.character->health->SetMaxHealth(hp);
    f.rig.character->health->SetHealth(hp);
}

// A hit on the player from the first enemy.
void HitPlayer(Testing::SetEffectRig& f, int amount) {
    // The attacker is taken from the front of the enemy list, so a test has to spawn an enemy
    // before it calls this; front() on an empty list is undefined. That is why even tests that
    // need no target place one 9 units away.
    Combat::DamageResult result(f.enemies.front()->entityStats.get(), f.playerStats(), amount, Combat::DamageType::Physical, false, false, false);
    f.rig.character->health->TakeDamage(result);
}

// Counts the stuns that reach one enemy. The handler holds the vector by reference and the slot by
// value, so the vector must outlive the connection and already have a slot at that index, since
// operator[] does not check it.
void Stuns(Testing::SetEffectRig& f, Combat::EnemyEntity& enemy, std::vector<int>& counter, std::size_t index, Engine::Connection& keep) {
    keep = f.BodyOf(enemy).events->OnConditionApplied.Subscribe(
        [&counter, index](Combat::ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*) {
            if (type == Combat::ConditionType::Stun) ++counter[index];
        });
}

TEST(GuardingSetEffectsTest, ChronostasisStartsAtTheThresholdAndNotAbove) {
    struct Case {
        int hit;  // of 1000 HP
        bool starts;
    };
    // With a threshold of 30 %, a hit of 690 leaves 310 HP, or 31 %, and nothing starts. A hit of
    // 700 leaves 300 HP, exactly 30 %, and the stasis begins, so the threshold itself belongs to
    // the range.
    for (const Case c : {Case{690, false}, Case{700, true}}) {
        Testing::SetEffectRig f;
        f.Enemy({9.f, 0.f, 0.f});
        GearSetChronostasis asset;
        asset.activationThreshold = 30.f;
        asset.ExecutePassiveAbility(*f.rig.object);
        auto* stasis = Installed<GearChronostasisComponent>(f);
        ASSERT_NE(stasis, nullptr);
        FullHealth(f);
        HitPlayer(f, c.hit);
        // No frame runs between the hit and these checks, so the stasis has to begin inside the
        // damage call and lock damage and input at once.
        EXPECT_EQ(stasis->inStasis(), c.starts) << c.hit;
        EXPECT_EQ(f.rig.character->health->IsDamageable(), !c.starts) << c.hit;
        EXPECT_EQ(f.rig.controller().inputEnabled(), !c.starts) << c.hit;
    }
}

TEST(GuardingSetEffectsTest, ChronostasisHealsTruncatedSharesOfMagPerTickThenPushesOnlyEnemiesWithinFour) {
    Testing::SetEffectRig f;
    // The two enemies stand on either side of the push's limit: 3.9 units is reached, exactly 4 is
    // not.
    auto& near = f.Enemy({3.9f, 0.f, 0.f});
    auto& edge = f.Enemy({0.f, 4.f, 0.f});
    GearSetChronostasis asset;
    asset.activationThreshold = 50.f;
    asset.duration = 3.f;
    asset.healTick = 1.f;
    asset.healParam = 11.4f;  // MAG 50: 5.7 a tick, 5 healed
    asset.cooldown = 20.f;
    asset.chronoPush.canStun = true;
    // A chance of 100 makes the stun certain, so a counted stun stands for the push having reached
    // that enemy.
    asset.chronoPush.stunChance = 100.f;
    asset.chronoPush.stunDuration = 1.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* stasis = Installed<GearChronostasisComponent>(f);
    // Declared before the connections, so the counters are destroyed after them.
    std::vector<int> stuns(2, 0);
    Engine::Connection a, b;
    Stuns(f, near, stuns, 0, a);
    Stuns(f, edge, stuns, 1, b);
    FullHealth(f);

    // 600 of 1000 leaves 40 %, under the threshold of 50 %. The first heal of 5 follows
    // immediately and brings health to 405.
    HitPlayer(f, 600);
    EXPECT_EQ(stasis->totalHeals(), 5) << "the first heal comes at once";
    HitPlayer(f, 300);
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 405) << "no damage in the stasis";
    // Ticks fall at 0, 1 and 2 s, which makes 15 healed by 2.5 s. The next wait ends at 3.1 s,
    // past the 3 s duration, and a fourth heal at the closing moment would show as 20.
    f.rig.Seconds(2.5f);
    EXPECT_EQ(stasis->totalHeals(), 15);
    EXPECT_TRUE(stasis->inStasis());
    EXPECT_EQ(stuns, (std::vector<int>{0, 0}));
    f.rig.Seconds(0.6f);
    EXPECT_FALSE(stasis->inStasis());
    EXPECT_EQ(stasis->totalHeals(), 15) << "3 s of 1 s ticks heal three times";
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 415);
    EXPECT_EQ(stuns, (std::vector<int>{1, 0})) << "4 units away is out of reach";
    EXPECT_TRUE(f.rig.character->health->IsDamageable());
    EXPECT_TRUE(f.rig.controller().inputEnabled());

    // Health drops to 405 of 1000, still below the threshold, so the cooldown alone holds the
    // stasis back. About 3.1 s of its 20 s have passed.
    HitPlayer(f, 10);
    EXPECT_FALSE(stasis->inStasis()) << "the cooldown counts from the trigger";
    EXPECT_TRUE(stasis->onCooldown());
    EXPECT_EQ(stasis->GetPassiveData(), (Gear::GearSetCounters{15, 0, 0, 0}));
}

TEST(GuardingSetEffectsTest, ChronostasisRemovedMidStasisGivesThePlayerBackAndANonPositiveTickStillEnds) {
    // The positive tick is used for removal in the middle of the stasis. The ticks of 0 and -1 let
    // it run its course, because a step that never advances time must not keep the player locked
    // for good.
    for (const float tick : {1.f, 0.f, -1.f}) {
        Testing::SetEffectRig f;
        f.Enemy({9.f, 0.f, 0.f});
        GearSetChronostasis asset;
        asset.activationThreshold = 90.f;
        asset.duration = 1.f;
        asset.healTick = tick;
        asset.ExecutePassiveAbility(*f.rig.object);
        auto* stasis = Installed<GearChronostasisComponent>(f);
        FullHealth(f);
        // 200 of 1000 leaves 80 %, below the threshold of 90 %.
        HitPlayer(f, 200);
        ASSERT_TRUE(stasis->inStasis()) << tick;
        if (tick > 0.f) {
            stasis->RemoveEffect();
            f.rig.Frames(1);
        } else {
            // Runs past the 1 s duration; the end must come from the duration and not from
            // counting ticks.
            f.rig.Seconds(1.2f);
            EXPECT_FALSE(stasis->inStasis()) << tick;
        }
        EXPECT_TRUE(f.rig.character->health->IsDamageable()) << tick;
        EXPECT_TRUE(f.rig.controller().inputEnabled()) << tick;
        // This flag is separate from IsDamageable and could stay set on its own, so it gets its
        // own check.
        EXPECT_FALSE(f.rig.character->perfectImmunity) << tick;
    }
}

TEST(GuardingSetEffectsTest, EarthDomainTurnsHitsIntoShieldAndSpendsItAllOnTheBarriersFall) {
    Testing::SetEffectRig f;
    // Against a range of 3, the enemies at 1 and 2 units are inside the blast and the one at 9 is
    // outside.
    auto& a = f.Enemy({1.f, 0.f, 0.f});
    auto& b = f.Enemy({0.f, -2.f, 0.f});
    auto& far = f.Enemy({9.f, 0.f, 0.f});
    GearSetEarthDomain asset;
    asset.reactionTypes = {Combat::ReactionType::Landslide};
    asset.geoResonanceDuration = 2.f;
    asset.geoResonanceCooldown = 5.f;
    asset.percentOfDamageAsShield = 20.f;
    asset.range = 3.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* domain = Installed<GearEarthDomainComponent>(f);
    ASSERT_NE(domain, nullptr);
    Combat::Reaction listed, other;
    listed.reactionType = Combat::ReactionType::Landslide;
    other.reactionType = Combat::ReactionType::Melt;
    // The applier is the argument that varies, while the target is enemy a throughout. This lets
    // the test raise the same listed reaction once for an enemy and once for the player.
    auto react = [&](const Combat::Reaction& r, Combat::EntityStats* applier) {
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&r, applier, a.entityStats.get());
    };

    // Two reactions that must not count: a listed one applied by an enemy, and an unlisted one
    // applied by the player. The strike that follows shows that without a barrier a hit grants no
    // shield.
    react(listed, far.entityStats.get());
    react(other, f.playerStats());
    f.Strike(a, {.amount = 100});
    EXPECT_FALSE(domain->barrierStanding()) << "only the player's listed reactions raise it";
    EXPECT_EQ(domain->shieldGranted(), 0);

    react(listed, f.playerStats());
    ASSERT_TRUE(domain->barrierStanding());
    // At 20 %, the hit of 100 grants 20 and the later one of 250 grants 50, together 70. The
    // discarded hit of 500 would add another 100 if it counted.
    f.Strike(a, {.amount = 100});
    f.rig.Seconds(1.f);
    // Comes 1 s into a barrier of 2 s. If it renewed the barrier, the fall would move from 2 s to
    // 3 s and the blast expected by 2.1 s would be missing.
    react(listed, f.playerStats());
    f.Strike(b, {.amount = 250});
    f.Strike(b, {.amount = 500, .category = PassiveCategory::DiscardDamage});
    EXPECT_EQ(domain->shieldGranted(), 70);
    EXPECT_EQ(f.rig.character->health->GetCurrentShield(), 70);
    // Taken after the test's own strikes, which are recorded in the same list, so whatever is
    // added from here on comes from the barrier.
    const std::size_t before = f.hits.size();
    f.rig.Seconds(0.9f);
    EXPECT_EQ(f.hits.size(), before) << "a reaction under the barrier does not lengthen it";
    f.rig.Seconds(0.2f);
    ASSERT_EQ(f.hits.size(), before + 2);
    for (std::size_t i = before; i < f.hits.size(); ++i) {
        EXPECT_NE(f.hits[i].enemy, &far);
        // The shield is not divided among the targets: both enemies take the full 70.
        EXPECT_EQ(f.hits[i].result.damageAmount, 70);
        EXPECT_EQ(f.hits[i].result.damageType, Combat::DamageType::Physical);
        EXPECT_EQ(f.hits[i].category, PassiveCategory::DiscardDamage);
    }
    EXPECT_EQ(f.rig.character->health->GetCurrentShield(), 0);
    // 140 is the damage to both enemies, 2 x 70, from a shield of 70, so the damage total grows
    // with the number of enemies hit while the shield does not.
    EXPECT_EQ(domain->GetPassiveData(), (Gear::GearSetCounters{140, 70, 70, 0}));

    react(listed, f.playerStats());
    EXPECT_FALSE(domain->barrierStanding()) << "resting";
    EXPECT_TRUE(domain->onCooldown());
    // Brings the clock to about 7.2 s after the barrier rose, which is beyond the 5 s rest whether
    // that is counted from the rise or from the fall at 2 s.
    f.rig.Seconds(5.1f);
    react(listed, f.playerStats());
    EXPECT_TRUE(domain->barrierStanding());
}

TEST(GuardingSetEffectsTest, FutureInsightAnswersDodgesOnlyAndRestsBetween) {
    Testing::SetEffectRig f;
    f.Enemy({});
    GearSetFutureInsight asset;
    asset.hiFrameDuration = 0.7f;
    // The effect's own 4 s and the 2 s inside the buff parameters differ on purpose for the timing
    // below: the dodge at 3 s comes after the shorter time and is still refused, and the one at
    // 4.2 s is answered.
    asset.buffDuration = 4.f;
    asset.buffParameters.hasBuffEffect = true;
    asset.buffParameters.statBoosts = {{Combat::Stats::ATK, 25.f}};
    asset.buffParameters.buffDuration = 2.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* insight = Installed<GearFutureInsightComponent>(f);
    ASSERT_NE(insight, nullptr);
    EXPECT_EQ(insight->LoadableComponent(), nullptr);
    std::vector<float> evades;
    // Collects the durations passed with the evade event, so both the number of answers and the
    // value handed on can be checked.
    Engine::Connection c = f.rig.hub().OnEvade.Subscribe([&](float d) { evades.push_back(d); });
    const float atk = f.playerStats()->StatValue(Combat::Stats::ATK);
    const Combat::DamageResult hit(f.enemies[0]->entityStats.get(), f.playerStats(), 50, Combat::DamageType::Physical, false, false, false);

    // The flag is what tells the two apart: the same hit is sent with false for a parry and with
    // true for a dodge.
    f.rig.hub().InvokeDamageDodgedEvent(hit, false);
    EXPECT_TRUE(evades.empty()) << "a parry is no dodge";
    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    EXPECT_EQ(evades, (std::vector<float>{0.7f}));
    EXPECT_GT(f.playerStats()->StatValue(Combat::Stats::ATK), atk);
    f.rig.Seconds(3.f);
    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    EXPECT_EQ(evades.size(), 1u) << "resting";
    f.rig.Seconds(1.2f);
    f.rig.hub().InvokeDamageDodgedEvent(hit, true);
    EXPECT_EQ(evades.size(), 2u);
}

}  // namespace
}  // namespace Duskreach::SetEffects
