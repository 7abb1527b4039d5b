// TwilightRift: which hits send waves, how a fan spreads, and where a blink ends.
#include "passives/blessings/twilight_rift_passive.h"

#include "../passive_rig.h"
#include "combat/health.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/layer_mask.h"
#include "passives/blessings/enemy_twilight_rift.h"
#include "passives/blessings/twilight_rift_component.h"
#include "combat/enemy_details_so.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// Checks the waves and the blink of TwilightRift, and the copy of it that an enemy can carry.
// Grade builds a passive whose instances set the size of a kill's fan, and Rift fetches the
// component that ExecutePassiveAbility puts under the player object. Hits reported through
// PlayerHits launch waves, counted by wavesLaunched, while the blink is checked both by asking for
// its destination and by raising an attack. The enemy's copy needs no player passive: it is bound
// to its enemy, given its values at spawn and then set off through that enemy's event hub.
std::shared_ptr<TwilightRiftPassive> Grade(int instances) {
    auto p = std::make_shared<TwilightRiftPassive>();
    p->passiveName = "TwilightRift";
    p->passiveID = "TwilightRift-" + std::to_string(instances);
    p->passiveType = PassiveType::Timer;
    p->damageParameters = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
    p->instances = instances;
    p->angle = 20.f;
    p->waveCooldown = 2.f;
    p->waveDistance = 4.f;
    p->waveSpeed = 8.f;
    p->blinkDistance = 5.f;
    return p;
}

TwilightRiftComponent& Rift(Testing::PassiveRig& f) {
    return *f.rig.object->GetComponentsInChildren<TwilightRiftComponent>(true).front();
}

TEST(TwilightRiftTest, AFanStepsFromTheMainAngleByIntegerHalves) {
    // The steps equal i - n / 2 in integer division. For n = 4 that is 0 - 2 = -2 up to 3 - 2 = 1,
    // so an even fan leans to the negative side and one wave always keeps the main angle.
    const std::vector<std::pair<int, std::vector<int>>> cases = {{1, {0}}, {2, {-1, 0}}, {3, {-1, 0, 1}}, {4, {-2, -1, 0, 1}}};
    for (const auto& [n, steps] : cases)
        for (int i = 0; i < n; ++i) EXPECT_EQ(TwilightRiftComponent::FanStep(i, n), steps[static_cast<std::size_t>(i)]) << n;
}

TEST(TwilightRiftTest, AKillOnCooldownSendsAFanOneWavePerFrameWithoutRestartingTheCooldown) {
    Testing::PassiveRig f;
    auto& enemy = f.Enemy({0.f, 2.f, 0.f});  // straight up: main angle 90
    auto& other = f.Enemy({3.f, 0.f, 0.f});
    Grade(2)->ExecutePassiveAbility(*f.rig.object);
    TwilightRiftComponent& rift = Rift(f);
    f.PlayerHits(enemy, SkillAction::A);
    f.PlayerHits(enemy, SkillAction::D);
    EXPECT_EQ(rift.wavesLaunched(), 0) << "skills send no wave";
    // A hit that does not kill sends a single wave even with instances at 2, and it starts the 2
    // second cooldown.
    f.PlayerHits(enemy, SkillAction::NormalAttack);
    EXPECT_EQ(rift.wavesLaunched(), 1);
    EXPECT_TRUE(rift.onCooldown());
    f.rig.Seconds(1.f);
    const float left = rift.GetPassiveDisplayable();
    f.PlayerHits(other, SkillAction::LastComboAttack);
    EXPECT_EQ(rift.wavesLaunched(), 1) << "on cooldown";
    // The enemy must be dead before the hit is reported, as that makes the hit count as a kill and
    // lets it past the cooldown that stopped the one above.
    enemy.health->KillEntity();
    f.PlayerHits(enemy, SkillAction::NormalAttack);
    EXPECT_EQ(rift.wavesLaunched(), 2) << "the fan's first wave at once";
    f.rig.Frames(1);
    EXPECT_EQ(rift.wavesLaunched(), 3) << "the next one frame later";
    // Three waves have gone out but two angles are listed: the fan's own, without the earlier
    // single wave.
    ASSERT_EQ(rift.launchAngles().size(), 2u);
    // Two waves take the steps -1 and 0 at 20 degrees each, so the angles are 90 - 20 = 70 and 90.
    EXPECT_NEAR(rift.launchAngles()[0], 70.f, 1e-3f) << "n = 2: the main angle less one step";
    EXPECT_NEAR(rift.launchAngles()[1], 90.f, 1e-3f);
    // About 1 of the 2 seconds was left at the earlier reading; a restart would have put the value
    // back near 2.
    EXPECT_LT(rift.GetPassiveDisplayable(), left) << "the cooldown runs on";
    f.rig.Seconds(1.f);
    for (const auto* hit : f.HitsOf(PassiveCategory::TwilightRift)) EXPECT_EQ(hit->action, SkillAction::None);
}

TEST(TwilightRiftTest, ABlinkStopsHalfAUnitShortOfAWallAndARangedAttackNeverBlinks) {
    Testing::PassiveRig f;
    Grade(1)->ExecutePassiveAbility(*f.rig.object);
    TwilightRiftComponent& rift = Rift(f);
    EXPECT_NEAR(rift.BlinkDestination({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}).x, 5.f, 1e-3f) << "nothing in the way: the full length";
    Engine::Object& wall = f.rig.world.CreateObject("Wall");
    wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    wall.SetPosition({3.5f, 0.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 10.f}});
    f.rig.Frames(1);
    // The wall is centred at 3.5 and 1 wide, so its near face is at 3.0, and half a unit less
    // gives 2.5.
    EXPECT_NEAR(rift.BlinkDestination({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}).x, 2.5f, 1e-3f);

    f.Enemy({2.f, 0.f, 0.f});
    const Engine::Vec3 before = f.rig.object->position();
    // The last argument makes this a ranged attack. The position is compared with the one read
    // just before, so the player need not stand at the origin.
    f.rig.hub().InvokeAutoAttackEvent(0, {1.f, 0.f, 0.f}, 1.f, true);
    f.rig.Frames(10);
    EXPECT_FALSE(rift.blinking());
    EXPECT_NEAR(f.rig.object->position().x, before.x, 1e-4f);
}

TEST(EnemyTwilightRiftTest, AWaveGlidesAtThePlayerAndStrikesOnceAndNothingLeavesADeadEnemy) {
    Testing::PassiveRig f;
    f.rig.character->health->SetHealth(1000);
    auto& enemy = f.Enemy({3.f, 0.f, 0.f});
    Engine::Object& holder = f.rig.world.CreateObject("Copy", &enemy.object());
    auto& copy = holder.AddComponent<EnemyTwilightRift>();
    copy.Bind(enemy);
    Enemies::EnemyDetailsSO kind;
    // The copy reads its wave values from the entry under its own name. At speed 10 a distance of
    // 6 takes 0.6 seconds, so the one second waits below outlast a flight.
    kind.passiveCopies = Engine::Json::parse(R"({"EnemyTwilightRift": {"waveSpeed": 10, "waveDistance": 6}})");
    copy.OnEnemySpawned(&kind);
    Combat::CombatEvents& hub = *enemy.object().GetComponent<Combat::CombatEvents>();
    const Combat::DamageParameters wave{.damageType = Combat::DamageType::Magical, .baseDamage = 20, .multiplier = 1.f};
    hub.InvokeEnemyTwilightRiftActivatedEvent(wave);
    EXPECT_EQ(copy.launched(), 1);
    f.rig.Seconds(1.f);
    EXPECT_LT(f.rig.character->health->GetCurrentHp(), 1000);
    const int after = f.rig.character->health->GetCurrentHp();
    f.rig.Seconds(1.f);
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), after) << "once per wave";
    // The copy is still bound and the same event is raised again, so only the enemy's death keeps
    // the count at 1.
    enemy.health->KillEntity();
    f.rig.Frames(1);
    hub.InvokeEnemyTwilightRiftActivatedEvent(wave);
    EXPECT_EQ(copy.launched(), 1);
}

}  // namespace
}  // namespace Duskreach::Passives
