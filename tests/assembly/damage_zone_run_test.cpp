// The lasting damage zones in the run scene: the paladin's hallowed ground from its skill book
// through the scene's pools, and the zone an enemy move lays.
#include "abilities/ability.h"
#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/boon_zone.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_zone.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// Casts the paladin's skill in a run and follows the zone it lays until it goes. ActiveZones is
// how the test sees the zones: it walks the pool manager's children, idle ones included, keeps
// those active in the hierarchy, and gives an empty list when there is no pool manager. The test
// waits on it twice, first until one zone is out and then until none is, checking target layers
// and boon in between.
std::vector<Combat::DamageZone*> ActiveZones() {
    std::vector<Combat::DamageZone*> out;
    if (PoolManager* pools = PoolManager::Instance())
        for (Combat::DamageZone* z : pools->object().GetComponentsInChildren<Combat::DamageZone>(true))
            if (z->object().activeInHierarchy()) out.push_back(z);
    return out;
}

TEST(DamageZoneRunTest, ConsecrationLaysHallowedGroundThatHurtsEnemiesBuffsThePaladinAndGoes) {
    Testing::RunFixture game(2, true);
    Testing::LogCapture log(Engine::LogLevel::Error);
    game.EnterTitle();
    game.account().ChangeCharacter("Paladin");
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->skillManager->HasSkill(Player::SkillAction::A));
    character->skillManager->ActivateSkill(Player::SkillAction::A);
    game.Frames(2);
    // The test raises the release event itself, two frames after activating the skill, and waits
    // for the zone only from here.
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::A);
    // Exactly one: with two zones out the wait would go on to its limit, so front() below can only
    // be the zone just laid.
    ASSERT_TRUE(game.StepUntil([] { return ActiveZones().size() == 1; }, 2.f));
    Combat::DamageZone* zone = ActiveZones().front();
    EXPECT_EQ(zone->object().name().find("HallowedGround") != std::string::npos, true) << zone->object().name();
    EXPECT_TRUE(zone->dealer()->layerMask.Contains(Engine::LayerMask::NameToLayer("Enemy")));
    EXPECT_FALSE(zone->dealer()->layerMask.Contains(Engine::LayerMask::NameToLayer("Player")));
    ASSERT_NE(zone->object().GetComponent<Combat::BoonZone>(), nullptr);
    EXPECT_TRUE(zone->object().GetComponent<Combat::BoonZone>()->IsActive());
    ASSERT_TRUE(game.StepUntil([] { return ActiveZones().empty(); }, 6.f)) << "gone after its lifetime";
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

}  // namespace
}  // namespace Duskreach::Foundation
