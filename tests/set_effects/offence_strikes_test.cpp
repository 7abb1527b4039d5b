// InfinityEdge, UmbralDespair and ThunderRage: which hits start them, whom they strike, and
// that a delayed strike never lands on an enemy already dead.
#include "set_effects/infinity_edge.h"
#include "set_effects/thunder_rage.h"
#include "set_effects/umbral_despair.h"

#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Hit = Testing::SetEffectRig::Hit;
using Player::PassiveCategory;
using Player::SkillAction;

TEST(OffenceStrikesTest, InfinityEdgeCutsOnPhysicalCriticalsAloneAndNeverChains) {
    struct Case {
        const char* what;
        Hit hit;
        bool cuts;
    };
    const Case cases[] = {
        {"a physical critical", {.critical = true}, true},
        {"a critical skill of a passive", {.action = SkillAction::None, .critical = true}, true},
        {"a magical critical", {.type = Combat::DamageType::Magical, .critical = true}, false},
        {"a physical plain hit", {}, false},
        {"a discarded physical critical", {.critical = true, .category = PassiveCategory::DiscardDamage}, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no slash or cooldown carries over to the next.
        Testing::SetEffectRig f;
        auto& struck = f.Enemy({});
        auto& beside = f.Enemy({1.f, 0.f, 0.f});
        // Stands 4 units away, outside the radius of 1.5. The total of six below, two enemies
        // times three slashes, leaves no room for a hit on it.
        f.Enemy({4.f, 0.f, 0.f});
        GearSetInfinityEdge edge;
        edge.radius = 1.5f;
        edge.damageInstances = 3;
        edge.ExecutePassiveAbility(*f.rig.object);
        const std::size_t before = f.HitsOf(PassiveCategory::DiscardDamage).size();
        f.Strike(struck, c.hit);
        // Gives all three slashes time to land, and any further ones they might set off would be
        // counted too.
        f.rig.Seconds(2.f);
        const auto slashes = f.HitsOf(PassiveCategory::DiscardDamage);
        // In the last case the test's own strike is a discarded hit and appears in the same list,
        // so one is taken off before comparing.
        EXPECT_EQ(slashes.size() - before - (c.hit.category == PassiveCategory::DiscardDamage ? 1u : 0u), c.cuts ? 6u : 0u) << c.what;
        if (c.cuts) {
            EXPECT_EQ(f.HitsOn(struck, PassiveCategory::DiscardDamage).size(), 3u) << c.what;
            EXPECT_EQ(f.HitsOn(beside, PassiveCategory::DiscardDamage).size(), 3u) << c.what;
        }
    }
}

TEST(OffenceStrikesTest, ASlashOnAnEnemyThatDiedMeanwhileIsNotDealt) {
    Testing::SetEffectRig f;
    auto& struck = f.Enemy({});
    GearSetInfinityEdge edge;
    edge.damageInstances = 3;
    edge.ExecutePassiveAbility(*f.rig.object);
    f.Strike(struck, {.critical = true});
    f.rig.Seconds(0.25f);  // the first slash has landed
    ASSERT_EQ(f.HitsOn(struck, PassiveCategory::DiscardDamage).size(), 1u);
    int deaths = 0;
    // Counts deaths, since a slash landing on the dead enemy could otherwise announce a second
    // one.
    Engine::Connection died = f.BodyOf(struck).events->OnDestroy.Subscribe([&](Combat::CombatEvents*, bool, int) { ++deaths; });
    // Two of the three slashes are still waiting at this point. They must check the enemy when
    // they land, not when they are planned.
    f.BodyOf(struck).health->KillEntity();
    f.rig.Seconds(1.f);
    EXPECT_EQ(f.HitsOn(struck, PassiveCategory::DiscardDamage).size(), 1u) << "the later slashes ask first";
    EXPECT_LE(deaths, 1);
}

TEST(OffenceStrikesTest, UmbralDespairOpensOnSkillsOnlyAndCountsItsExplosion) {
    Testing::SetEffectRig f;
    auto& struck = f.Enemy({});
    auto& beside = f.Enemy({1.f, 0.f, 0.f});
    GearSetUmbralDespair umbral;
    umbral.zoneDuration = 1.f;
    umbral.explosionRadius = 1.5f;
    umbral.cooldown = 3.f;
    umbral.ExecutePassiveAbility(*f.rig.object);
    auto* component = f.rig.object->GetComponentInChildren<GearUmbralDespairComponent>();
    for (SkillAction action : {SkillAction::NormalAttack, SkillAction::LastComboAttack, SkillAction::Dodge, SkillAction::D, SkillAction::None})
        f.Strike(struck, {.action = action});
    // Twice the zone's duration, so a zone opened by one of these five actions would already have
    // exploded.
    f.rig.Seconds(2.f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::UmbralDespair).empty());

    f.Strike(struck, {.action = SkillAction::B});
    // Arrives within the 3 s cooldown and must not open a second zone, whose explosion would add
    // to the two blasts expected.
    f.Strike(beside, {.action = SkillAction::A});  // on cooldown
    f.rig.Seconds(1.f);
    EXPECT_TRUE(f.HitsOf(PassiveCategory::UmbralDespair).empty()) << "the zone has not ended";
    // Now 1.2 s after the opening, past the zone's 1 s. The second enemy is 1 unit away, inside
    // the radius of 1.5, so both are hit.
    f.rig.Seconds(0.2f);
    const auto blasts = f.HitsOf(PassiveCategory::UmbralDespair);
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_EQ(component->damageDealt(), blasts[0]->result.damageAmount + blasts[1]->result.damageAmount);
    f.rig.Seconds(3.f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::UmbralDespair).size(), 2u) << "its own hits carry no skill action";
}

// Installs the effect from an asset that is local to the constructor, so the component has to work
// without it afterwards. The number of targets is the one setting that tests vary.
struct ThunderRig : Testing::SetEffectRig {
    GearThunderRageComponent* rage = nullptr;
    explicit ThunderRig(int targets = 4) {
        GearSetThunderRage thunder;
        thunder.actionStacksActivation = 10;
        thunder.range = 3.f;
        thunder.searchRange = 2.f;
        thunder.targetsNr = targets;
        thunder.thunderRageDuration = 5.f;
        thunder.ExecutePassiveAbility(*rig.object);
        rage = rig.object->GetComponentInChildren<GearThunderRageComponent>();
    }
    // Sends the attack event without hitting an enemy, so what Struck finds was dealt by the
    // lightning.
    void Attack() { rig.hub().InvokeAutoAttackEvent(0, {1.f, 0.f, 0.f}, 1.f, false); }
    // Lists the enemies in the order they were hit and keeps repeats. The chain test relies on the
    // order, and the later test counts how often an enemy appears.
    std::vector<const Combat::EnemyEntity*> Struck() const {
        std::vector<const Combat::EnemyEntity*> out;
        for (const auto& h : hits)
            if (h.category == PassiveCategory::None && h.action == SkillAction::None) out.push_back(h.enemy);
        return out;
    }
};

TEST(OffenceStrikesTest, ThunderRageStartsAtItsStacksAndIsNeverExtended) {
    ThunderRig f;
    f.Enemy({1.f, 0.f, 0.f});
    f.Attack();
    f.rig.Seconds(0.5f);
    EXPECT_TRUE(f.Struck().empty()) << "no rage yet";
    // Nine chained actions are one short of the ten required; ten start the rage at once.
    Foundation::GameStaticEvents::InvokeActionChainedEvent(9);
    EXPECT_FALSE(f.rage->raging());
    Foundation::GameStaticEvents::InvokeActionChainedEvent(10);
    EXPECT_TRUE(f.rage->raging());
    f.rig.Seconds(4.f);
    // Sent 4 s into a rage of 5 s. If it restarted the rage, that would last until 9 s, yet it
    // must be over at 5.1 s. The next raise to ten then starts a new one with no rest between.
    Foundation::GameStaticEvents::InvokeActionChainedEvent(30);
    f.rig.Seconds(1.1f);
    EXPECT_FALSE(f.rage->raging()) << "a raise during the rage does not restart it";
    Foundation::GameStaticEvents::InvokeActionChainedEvent(10);
    EXPECT_TRUE(f.rage->raging());
}

TEST(OffenceStrikesTest, ThunderRageChainsInSpawnOrderFromTheNearestWithinRange) {
    struct Case {
        const char* what;
        std::vector<Engine::Vec3> enemies;
        int targets;
        // Positions in spawn order, listed in the order the lightning should hit them.
        std::vector<int> struck;
    };
    // The chain needs a first enemy within 3 units of the player, then goes on to others within 2
    // of one already taken. Enemies at 5 and 6 are close to each other but give it no start. The
    // one at 4.5 is out of range yet only 1.7 from the one at 2.8, so it is struck.
    const Case cases[] = {
        {"one enemy, however many targets", {{1.f, 0.f, 0.f}}, 8, {0}},
        {"none within range: no lightning", {{5.f, 0.f, 0.f}, {6.f, 0.f, 0.f}}, 4, {}},
        {"targetsNr 0", {{1.f, 0.f, 0.f}}, 0, {}},
        {"beyond range but within reach of the chain", {{1.f, 0.f, 0.f}, {2.8f, 0.f, 0.f}, {4.5f, 0.f, 0.f}}, 4, {0, 1, 2}},
        // The nearest is enemy 1, yet the pass meets 0 first (within reach of 1) and takes it.
        {"the chain follows spawn order", {{0.f, 1.5f, 0.f}, {1.f, 0.f, 0.f}}, 4, {0, 1}},
        {"cut at targetsNr", {{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}}, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        ThunderRig f(c.targets);
        for (Engine::Vec3 at : c.enemies) f.Enemy(at);
        Foundation::GameStaticEvents::InvokeActionChainedEvent(10);
        f.Attack();
        f.rig.Seconds(1.f);
        std::vector<const Combat::EnemyEntity*> expected;
        for (int i : c.struck) expected.push_back(f.enemies[static_cast<std::size_t>(i)]);
        // Compares whole lists, so a wrong order, a missing enemy or a repeated one fails the
        // case.
        EXPECT_EQ(f.Struck(), expected) << c.what;
    }
}

TEST(OffenceStrikesTest, EachLightningKeepsItsOwnTargetsAndPassesOverTheDead) {
    ThunderRig f;
    auto& first = f.Enemy({1.f, 0.f, 0.f});
    Foundation::GameStaticEvents::InvokeActionChainedEvent(10);
    f.Attack();
    // The second attack finds another room: the first lightning must still strike its own enemy.
    f.enemies[0]->object().SetPosition({20.f, 0.f, 0.f});
    auto& second = f.Enemy({0.5f, 0.f, 0.f});
    // Sent before the first lightning has landed. If the two attacks shared one target list, the
    // second enemy would be struck twice and the first not at all.
    f.Attack();
    f.rig.Seconds(0.5f);
    const auto struck = f.Struck();
    EXPECT_EQ(std::count(struck.begin(), struck.end(), &first), 1);
    EXPECT_EQ(std::count(struck.begin(), struck.end(), &second), 1);

    // Clears the earlier strikes, so the empty result below speaks for the third attack alone.
    f.hits.clear();
    f.Attack();
    // The enemy is alive when the attack picks its targets and dead when the lightning arrives, so
    // the check has to be made at the moment of the strike.
    f.BodyOf(second).health->KillEntity();
    f.rig.Seconds(0.5f);
    EXPECT_TRUE(f.Struck().empty()) << "the line reached a dead enemy";
}

}  // namespace
}  // namespace Duskreach::SetEffects
