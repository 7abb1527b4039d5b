/*
 * Has an enemy aim an ability at the player and checks what comes out: the target object and point
 * in the context, and the event on the enemy's own hub that asks it to turn. The plain and ranged
 * variants run through the same steps and differ only in the aim point.
 */
#include "abilities/targeting/player_targeting.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "support/ability_player_double.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Abilities::Targeting {
namespace {

using Player::SkillAction;

TEST(PlayerTargetingTest, AnEnemyAimsAtThePlayerWithinItsActivationAndTurnsToIt) {
    Engine::World world;
    Engine::Object& p = world.CreateObject("player");
    p.SetTag("Player");
    p.SetPosition({3.f, 2.f, 0.f});
    p.AddComponent<Testing::AbilityPlayerDouble>();
    Engine::Object& enemy = world.CreateObject("enemy");
    auto& hub = enemy.AddComponent<Combat::CombatEvents>();
    std::vector<Engine::Vec3> turnedTo;
    Engine::Connection turning = hub.OnAbilityTargetAquired.Subscribe([&turnedTo](Engine::Vec3 at, bool adjust) {
        EXPECT_TRUE(adjust);
        turnedTo.push_back(at);
    });

    // Strategy and context are new in each pass, while turnedTo keeps growing. That is why the
    // last entry is compared.
    for (bool ranged : {false, true}) {
        auto strategy = std::make_shared<PlayerTargeting>();
        strategy->rangedTarget = ranged;
        auto data = std::make_shared<AbilityData>(&enemy);
        bool finished = false;
        strategy->StartTargeting(data, SkillAction::None, [&finished] { finished = true; });
        // No world step comes before this check, so the callback must have run inside
        // StartTargeting.
        EXPECT_TRUE(finished);
        EXPECT_EQ(data->GetTarget(), &p);
        // The double's ranged aim point is half a unit above the player.
        const Engine::Vec3 want = ranged ? Engine::Vec3{3.f, 2.5f, 0.f} : Engine::Vec3{3.f, 2.f, 0.f};
        EXPECT_EQ(data->targetPoint, want) << ranged;
        ASSERT_FALSE(turnedTo.empty());
        EXPECT_EQ(turnedTo.back(), want);
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::Targeting
