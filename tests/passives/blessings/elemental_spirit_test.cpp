// ElementalSpirit: when the spirit comes back, whom it shoots, and the enemy copy's laser.
#include "passives/blessings/elemental_spirit_passive.h"

#include "../passive_rig.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "passives/blessings/elemental_spirit_component.h"
#include "passives/blessings/enemy_elemental_spirit.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;

// For a spirit that finds all its targets, spiritCooldown sets the time until it returns. The
// search range of 5 is what the tests place their enemies around.
std::shared_ptr<ElementalSpiritPassive> Grade(int targets, float cooldown) {
    auto p = std::make_shared<ElementalSpiritPassive>();
    p->passiveName = "ElementalSpirit";
    p->passiveID = "ElementalSpirit-" + std::to_string(targets);
    p->passiveType = PassiveType::Timer;
    p->damageParameters = {.damageType = Combat::DamageType::Magical, .baseDamage = 10, .multiplier = 1.f};
    p->numberOfTargets = targets;
    p->spiritCooldown = cooldown;
    p->searchRange = 5.f;
    p->searchInterval = 0.5f;
    return p;
}

// Call it only after the passive has been executed: front() on an empty list is undefined.
ElementalSpiritComponent& Spirit(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<ElementalSpiritComponent>(true).front();
}

// Seconds from the spirit's first appearance until it is ready again.
float Recharge(Testing::PassiveRig& f, ElementalSpiritComponent& spirit) {
    while (!spirit.spiritReady()) f.rig.Frames(1);
    while (spirit.spiritReady()) f.rig.Frames(1);
    // The count begins once the spirit has left. The limit of 2000 frames, about 33 s, turns a
    // spirit that never returns into a failed comparison instead of a test that hangs.
    int frames = 0;
    while (!spirit.spiritReady() && frames < 2000) {
        f.rig.Frames(1);
        ++frames;
    }
    return frames * Testing::PlayerRig::kFrame;
}

TEST(ElementalSpiritTest, MissingTargetsBringTheSpiritBackTwoSecondsEachWhateverTheCooldown) {
    // Three allowed and one found leaves two missing, 2 x 2 = 4 s, whether the cooldown is 10 or
    // 3. One missing gives 2 s. With none missing the cooldown of 6 applies, and a third enemy
    // beyond the two allowed changes nothing.
    struct Case {
        int allowed;
        int enemies;
        float cooldown;
        float back;
    } cases[] = {{3, 1, 10.f, 4.f}, {3, 1, 3.f, 4.f}, {3, 2, 10.f, 2.f}, {2, 2, 6.f, 6.f}, {2, 3, 6.f, 6.f}};
    for (const Case& c : cases) {
        Testing::PassiveRig f;
        for (int i = 0; i < c.enemies; ++i) f.Enemy({1.f + i, 0.f, 0.f});
        Grade(c.allowed, c.cooldown)->ExecutePassiveAbility(*f.rig.object);
        EXPECT_NEAR(Recharge(f, Spirit(f)), c.back, 0.05f) << c.allowed << " allowed, " << c.enemies << " found, cooldown " << c.cooldown;
    }
}

TEST(ElementalSpiritTest, TargetsComeInTheAliveOrderWithinRangeInclusiveAndLasersArePointTwoApart) {
    Testing::PassiveRig f;
    // Made first and standing farthest, so the first laser going here shows that targets are not
    // sorted by distance.
    auto& edge = f.Enemy({5.f, 0.f, 0.f});  // exactly at searchRange
    f.Enemy({5.1f, 0.f, 0.f});
    auto& near = f.Enemy({1.f, 0.f, 0.f});
    auto& dead = f.Enemy({1.f, 1.f, 0.f});
    // At 1.4 units it is well within range, so only its death keeps it from being a target. That
    // leaves two for the three allowed.
    dead.health->KillEntity();
    Grade(3, 2.f)->ExecutePassiveAbility(*f.rig.object);
    ElementalSpiritComponent& spirit = Spirit(f);
    while (!spirit.spiritReady()) f.rig.Frames(1);
    f.rig.Frames(1);
    auto hits = f.HitsOf(PassiveCategory::ElementalSpirit);
    ASSERT_EQ(hits.size(), 1u) << "the first laser at once";
    EXPECT_EQ(hits[0]->enemy, &edge);
    // 0.15 s is short of the 0.2 s between lasers, and the 0.1 s added next takes it past.
    f.rig.Seconds(0.15f);
    EXPECT_EQ(f.HitsOf(PassiveCategory::ElementalSpirit).size(), 1u);
    f.rig.Seconds(0.1f);
    hits = f.HitsOf(PassiveCategory::ElementalSpirit);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]->enemy, &near);
}

TEST(ElementalSpiritTest, TheHudShowsWholeSecondsRoundedHalfToEvenAndNoFillWhileReady) {
    // 2.5 and 1.5 both show 2 while 3.5 shows 4. Rounding halves up would turn 2.5 into 3.
    for (auto [left, shown] : {std::pair{2.5f, 2.f}, {1.5f, 2.f}, {3.5f, 4.f}, {0.4f, 0.f}, {2.6f, 3.f}})
        EXPECT_FLOAT_EQ(ElementalSpiritComponent::DisplayedSeconds(left), shown) << left;
    Testing::PassiveRig f;
    Grade(1, 5.f)->ExecutePassiveAbility(*f.rig.object);
    ElementalSpiritComponent& spirit = Spirit(f);
    f.rig.Seconds(1.f);
    // The spirit starts out on its cooldown: after 1 of 5 s it shows 4 and a fill of 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(spirit.GetPassiveDisplayable(), 4.f);
    EXPECT_NEAR(spirit.GetPassiveDisplayablePercent(), 0.8f, 0.01f);
    f.rig.Seconds(4.5f);
    // There is no enemy to shoot at in this rig, and the spirit is still ready half a second after
    // its cooldown ended.
    ASSERT_TRUE(spirit.spiritReady());
    EXPECT_FLOAT_EQ(spirit.GetPassiveDisplayablePercent(), 0.f);
}

TEST(EnemyElementalSpiritTest, TheLaserStopsAtItsRangeAndADeadEnemysSpiritShootsNoMore) {
    // The first target lies beyond the range of 4, so the laser is cut there; the second, at 3, is
    // reached and not overshot.
    EXPECT_EQ(EnemyElementalSpirit::LaserEnd({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 4.f).x, 4.f);
    EXPECT_EQ(EnemyElementalSpirit::LaserEnd({0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, 4.f).x, 3.f);

    Testing::PassiveRig f;
    auto& enemy = f.Enemy({2.f, 0.f, 0.f});
    Engine::Object& holder = f.rig.world.CreateObject("Copy", &enemy.object());
    auto& copy = holder.AddComponent<EnemyElementalSpirit>();
    // The copy needs its enemy before it is told of a spawn. Whether it arms then depends on the
    // kind listing it by name, with its settings beside it.
    copy.Bind(enemy);
    Enemies::EnemyDetailsSO kind;
    kind.passiveCopies = Engine::Json::parse(R"({"EnemyElementalSpirit": {"idleStateDuration": 0.5, "prepStateDuration": 0.5,
        "cooldown": 0.5, "range": 7, "radius": 1, "elementLaserParam": {"baseDamage": 5, "multiplier": 1}}})");
    copy.OnEnemySpawned(&kind);
    ASSERT_TRUE(copy.armed());
    f.rig.character->health->SetHealth(1000);
    const int hp = f.rig.character->health->GetCurrentHp();
    // Idle and preparation take 0.5 s each, so the first shot falls at 1.0 s, and the cooldown
    // keeps a second from following by 1.1 s.
    f.rig.Seconds(1.1f);
    EXPECT_EQ(copy.shots(), 1);
    EXPECT_LT(f.rig.character->health->GetCurrentHp(), hp) << "the player stands at the laser's end";
    enemy.health->KillEntity();
    // Long enough for three more cycles of 1.5 s, had the enemy lived.
    f.rig.Seconds(5.f);
    EXPECT_EQ(copy.shots(), 1);
    EXPECT_FALSE(copy.armed());
    // The body's next life arms it again from the start of its cycle.
    enemy.health->ResetIsDead();
    copy.OnEnemySpawned(&kind);
    EXPECT_EQ(copy.phase(), EnemyElementalSpirit::Phase::Idle);
    f.rig.Seconds(1.1f);
    // The shot count carries over from the earlier life, although the phase starts again.
    EXPECT_EQ(copy.shots(), 2);
    // A default kind has no entry for the copy, so spawning as one must disarm a copy that was
    // armed a moment ago.
    Enemies::EnemyDetailsSO plain;
    copy.OnEnemySpawned(&plain);
    EXPECT_FALSE(copy.armed()) << "a kind that does not list the copy";
}

}  // namespace
}  // namespace Duskreach::Passives
