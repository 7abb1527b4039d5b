// SoulFire: souls by tier and by whose kill, the damage-reduction steps and their restore, and
// the aura's burn once a second per enemy.
#include "passives/blessings/soul_fire_passive.h"

#include "enemy_bodies.h"
#include "combat/action_chain_manager.h"
#include "passives/blessings/soul_fire_component.h"
#include "passives/enemy_facts.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Enemies::EnemyTier;

// Feeds SoulFire with kills and watches souls, damage reduction and the aura. Each kill by the
// player adds souls by the enemy's tier. Landing exactly on a multiple of
// soulsRequiredForDamageReduction grants a step of reduction, cut at the cap, and the soul count
// raises the aura's damage. The Fire fixture stands in for the tier lookup and records each
// reduction the character receives. A burn chance of -1 keeps burns out of the way.
std::shared_ptr<SoulFirePassive> Grade(int n = 3, float step = 2.f, float cap = 5.f) {
    auto p = std::make_shared<SoulFirePassive>();
    p->passiveName = "SoulFire";
    p->passiveID = "SoulFire-1";
    p->soulFireRange = 2.f;
    p->baseDamage = 10.f;
    p->baseDamagePerSoul = 0.5f;
    p->baseBurnChance = -1.f;  // no burns unless a test asks
    p->chanceToBurnPerSoul = 0.f;
    p->soulsRequiredForDamageReduction = n;
    p->damageReductionNSouls = step;
    p->maxDamageReduction = cap;
    return p;
}

// The tier the next kill reports.
EnemyTier nextTier = EnemyTier::Tier3;

// Its subscription captures this, so a Fire must stay where it was built and not be copied or
// moved.
struct Fire {
    Testing::PassiveRig f;
    SoulFireComponent* fire = nullptr;
    std::vector<float> reductions;
    Engine::Connection watch;

    explicit Fire(const SoulFirePassive& grade) {
        enemyTierSource = [](Engine::Handle<Enemies::Enemy>) -> std::optional<EnemyTier> { return nextTier; };
        // Subscribed before the grade runs, so that a step granted during the installation would
        // be recorded too.
        watch = f.rig.character->combatEvents->OnPermanentStatAdded.Subscribe([this](Combat::Stats stat, float change) {
            if (stat == Combat::Stats::DMG_REDUCTION) reductions.push_back(change);
        });
        grade.ExecutePassiveAbility(*f.rig.object);
        fire = f.rig.object->GetComponentsInChildren<SoulFireComponent>().front();
    }
    // The tier source is a global shared by all tests and has to be cleared, or it would go on
    // answering after this one.
    ~Fire() { enemyTierSource = nullptr; }
    // The event carries no enemy, so the tier has to be set before it is fired; the blessing asks
    // for it while handling the kill.
    void Kill(EnemyTier tier, Combat::EntityStats* by) {
        nextTier = tier;
        Foundation::GameStaticEvents::InvokeEnemyDefeatedEvent(nullptr, by, 10);
    }
};

TEST(SoulFireTest, KillsByThePlayerGiveSoulsByTierAndEveryThirdSoulAStepUpToTheCap) {
    Fire s(*Grade(3, 2.f, 5.f));
    auto& other = s.f.Enemy({5.f, 0.f, 0.f});
    // Three of these would make a step if they counted.
    for (int i = 0; i < 3; ++i) s.Kill(EnemyTier::Tier3, other.entityStats.get());
    s.Kill(EnemyTier::Tier3, nullptr);
    EXPECT_EQ(s.fire->currentSouls(), 0) << "kills not by the player give nothing";
    for (int i = 0; i < 9; ++i) s.Kill(EnemyTier::Tier4, s.f.playerStats());
    EXPECT_EQ(s.fire->currentSouls(), 9);
    EXPECT_EQ(s.reductions, (std::vector<float>{2.f, 2.f, 1.f})) << "steps at 3, 6 and 9; the last one capped";
    s.Kill(EnemyTier::Tier1, s.f.playerStats());
    s.Kill(EnemyTier::Tier1, s.f.playerStats());
    s.Kill(EnemyTier::Tier1, s.f.playerStats());
    // Three more souls land on 12, a multiple of 3, so a step is still announced, with nothing
    // left under the cap of 5.
    EXPECT_EQ(s.reductions.size(), 4u);
    EXPECT_FLOAT_EQ(s.reductions.back(), 0.f) << "at the cap a step adds nothing";
    s.Kill(EnemyTier::Tier0, s.f.playerStats());
    // 12 + 5 = 17 jumps over 15, so this kill announces no step either.
    EXPECT_EQ(s.fire->currentSouls(), 17) << "a boss gives five";
    s.Kill(EnemyTier::Tier0, s.f.playerStats());
    EXPECT_EQ(s.fire->currentSouls(), 22);
    EXPECT_EQ(s.reductions.size(), 4u) << "passing 18 and 21 without landing on them grants nothing";
    EXPECT_FLOAT_EQ(s.fire->damageReduction(), 5.f);
}

TEST(SoulFireTest, ARestoreGrantsOneStepPerFullNSoulsAtOnce) {
    Fire s(*Grade(3, 2.f, 5.f));
    s.fire->LoadPassiveData(10, 0, 0, 0);
    EXPECT_EQ(s.fire->currentSouls(), 10);
    // 10 souls hold three full groups of 3; 3 x 2 = 6 is cut to 5 and arrives as one change, not
    // three.
    EXPECT_EQ(s.reductions, (std::vector<float>{5.f})) << "three steps, capped";
    EXPECT_EQ(s.fire->GetPassiveData(), (PassiveProgress{10, 0, 0, 0}));

    // Tries both the kill and the restore with N at 0, as an integer division by zero is
    // undefined.
    Fire none(*Grade(0));
    none.Kill(EnemyTier::Tier3, none.f.playerStats());
    none.fire->LoadPassiveData(10, 0, 0, 0);
    EXPECT_FLOAT_EQ(none.fire->damageReduction(), 0.f) << "N of 0 never steps";
}

TEST(SoulFireTest, TheAuraBurnsEachEnemyInItOnceASecondAndNeverItsBearer) {
    Fire s(*Grade());
    for (int i = 0; i < 4; ++i) s.Kill(EnemyTier::Tier3, s.f.playerStats());
    // 10 + 0.5 x 4 = 12, x 1.25 passive damage: 15.
    s.f.rig.hub().InvokePermanentStatAddedEvent(Combat::Stats::PASSIVE_DAMAGE, 25.f);
    EXPECT_EQ(s.fire->AuraDamage(), 15);
    auto& near = Testing::BodiedEnemy(s.f, {1.f, 0.f, 0.f});
    Testing::BodiedEnemy(s.f, {4.f, 0.f, 0.f});
    // The player's own ground hurtbox inside the aura.
    Engine::Object& own = s.f.rig.world.CreateObject("GroundHitbox", s.f.rig.object);
    own.SetTag(std::string(Foundation::Settings::groundHitbox));
    own.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
    own.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    const int hp = s.f.rig.character->health->GetCurrentHp();
    // Stops midway between the burns at 2 s and 3 s, so small timing differences cannot change the
    // count.
    s.f.rig.Seconds(2.5f);
    const auto burns = s.f.HitsOf(Player::PassiveCategory::SoulFire);
    ASSERT_EQ(burns.size(), 3u) << "at once, after 1 s and after 2 s";
    for (const auto* hit : burns) {
        EXPECT_EQ(hit->enemy, &near);
        EXPECT_EQ(hit->result.damageAmount, 15);
        EXPECT_EQ(hit->result.damageType, Combat::DamageType::Burn);
    }
    EXPECT_EQ(s.f.rig.character->health->GetCurrentHp(), hp) << "the bearer is never burnt";
}

TEST(SoulFireTest, AuraDamageRoundsHalfToEven) {
    struct Case {
        float base;
        int expected;
    };
    // The two halves go to the even neighbour, 10.5 down and 11.5 up. Adding 0.5 and truncating
    // would turn 10.5 into 11. 12.25 is no tie and simply goes to the nearest.
    for (Case c : {Case{10.5f, 10}, Case{11.5f, 12}, Case{12.25f, 12}}) {
        auto grade = Grade();
        grade->baseDamage = c.base;
        grade->baseDamagePerSoul = 0.f;
        Fire s(*grade);
        EXPECT_EQ(s.fire->AuraDamage(), c.expected) << c.base;
    }
}

}  // namespace
}  // namespace Duskreach::Passives
