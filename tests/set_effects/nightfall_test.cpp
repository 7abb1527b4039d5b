// Nightfall: the first qualifying basic attack marks, later ones strike a quarter second after,
// and a mark dies with its enemy.
#include "set_effects/nightfall.h"

#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Player::SkillAction;

// Comes with the effect already installed, so a test has only to add enemies and hits. The asset
// is a member and lives as long as the rig.
struct NightfallRig : Testing::SetEffectRig {
    GearSetNightfall asset;
    GearNightfallComponent* nightfall = nullptr;
    NightfallRig() {
        asset.hpMarkTrigger = 50.f;
        asset.ExecutePassiveAbility(*rig.object);
        nightfall = rig.object->GetComponentInChildren<GearNightfallComponent>();
    }
    // The hit points are out of 100000, so with the trigger at 50 % an enemy at 50000 sits exactly
    // on the limit.
    Testing::EnemyStandIn& At(int hp) {
        auto& e = Enemy({1.f, 0.f, 0.f});
        BodyOf(e).health->SetHealth(hp);
        BodyOf(e).health->SetMaxHealth(100000);
        return e;
    }
};

TEST(NightfallTest, TheFirstBasicHitMarksLaterOnesStrikeAfterAQuarterSecondAndOtherHitsNeverCount) {
    NightfallRig f;
    ASSERT_NE(f.nightfall, nullptr);
    auto& low = f.At(50000);  // exactly at the threshold
    // One point above half, 50.001 %, is enough to keep an enemy from being marked.
    auto& high = f.At(50001);
    struct Case {
        Combat::EnemyEntity* enemy;
        SkillAction action;
        std::size_t strikes;  // Nightfall's own hits after it
        bool marked;
    };
    // The order matters, because all cases share one rig and the low enemy keeps its mark between
    // them. Its first two hits are of the wrong kind, the third marks without striking, and the
    // last two strike.
    const Case cases[] = {{&high, SkillAction::NormalAttack, 0, false}, {&low, SkillAction::A, 0, false}, {&low, SkillAction::None, 0, false},
                          {&low, SkillAction::NormalAttack, 0, true},   {&low, SkillAction::LastComboAttack, 1, true},
                          {&low, SkillAction::NormalAttack, 2, true}};
    // Runs on through all the cases, so the expected strikes are totals so far: 1 after the fifth
    // case and 2 after the sixth.
    std::size_t own = 0;
    for (const Case& c : cases) {
        f.PlayerHits(*c.enemy, c.action);
        // Read after the player's hit has been recorded, so any growth from here is Nightfall's.
        // The waits of 0.2 and 0.1 s enclose the quarter second.
        const std::size_t reported = f.hits.size();
        f.rig.Seconds(0.2f);
        EXPECT_EQ(f.hits.size(), reported) << "not before a quarter second";
        f.rig.Seconds(0.1f);
        own += f.hits.size() - reported;
        EXPECT_EQ(own, c.strikes);
        EXPECT_EQ(f.nightfall->IsMarked(*c.enemy), c.marked);
    }
    for (const auto& h : f.hits) {
        if (h.action != SkillAction::None) continue;
        EXPECT_EQ(h.result.damageType, Combat::DamageType::Physical) << "adaptive: ATK 200 over MAG 50";
    }
    EXPECT_GT(f.nightfall->damageDealt(), 0);
}

TEST(NightfallTest, AnEnemySpawnedAgainFromThePoolStartsUnmarked) {
    NightfallRig f;
    auto& enemy = f.At(100);
    f.PlayerHits(enemy, SkillAction::NormalAttack);
    ASSERT_TRUE(f.nightfall->IsMarked(enemy));
    Combat::Health& health = *f.BodyOf(enemy).health;
    // 1000 damage against 100 HP kills the enemy while it is marked. The blow is then reported on
    // an enemy already dead, and that must not leave a mark behind.
    health.TakeDamage(Combat::DamageResult(f.playerStats(), enemy.entityStats.get(), 1000, Combat::DamageType::Physical, false, false, false));
    ASSERT_TRUE(health.IsDead());
    f.PlayerHits(enemy, SkillAction::NormalAttack, 1000);  // the killing blow as reported
    // Revives the same object, as a pool would. A mark remembered by the enemy's address would
    // still match it here.
    health.ResetIsDead();
    health.SetHealth(100);
    health.SetMaxHealth(100000);
    const std::size_t before = f.hits.size();
    f.PlayerHits(enemy, SkillAction::NormalAttack);
    f.rig.Seconds(0.5f);
    // The one new entry is the player's own hit. A mark left from the earlier life would add a
    // strike within the 0.5 s and make it two.
    EXPECT_EQ(f.hits.size(), before + 1) << "its first hit marks again and strikes nothing";
    EXPECT_TRUE(f.nightfall->IsMarked(enemy));
}

}  // namespace
}  // namespace Duskreach::SetEffects
