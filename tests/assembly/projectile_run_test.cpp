// Shots in the run scene: the Ranger's volley from its skill book, through the scene's pools.
#include "abilities/projectiles/ballistic_projectile.h"
#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/boomerang_projectile.h"
#include "combat/impact_effect.h"
#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/pool_object_component.h"
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

// Counts the components of one type in the pools whose objects are active in the hierarchy. Pools
// keep resting objects as inactive children, so the search includes those and the loop filters
// them out. Without a pool manager the count is 0.
template <class T>
int Active() {
    int n = 0;
    if (PoolManager* pools = PoolManager::Instance())
        for (T* t : pools->object().GetComponentsInChildren<T>(true))
            if (t->object().activeInHierarchy()) ++n;
    return n;
}

TEST(ProjectileRunTest, TheRangersVolleyFiresAFanOfPooledArrowsThatEndInImpacts) {
    Testing::RunFixture game(2, true);
    game.EnterTitle();
    // The class is chosen on the account before the run is entered, because the character taken
    // from the run has to be of that class.
    game.account().ChangeCharacter("Ranger");
    game.EnterRun(0);
    Player::Character* ranger = game.run().GetCharacter();
    ASSERT_NE(ranger, nullptr);
    ASSERT_TRUE(ranger->skillManager->HasSkill(Player::SkillAction::A));
    // The capture starts after the scene is built, so here only errors from the volley itself
    // count.
    Testing::LogCapture log(Engine::LogLevel::Error);

    // Activating the skill begins its aim, and two frames pass with it held. The release event
    // then lets the arrows go.
    ranger->skillManager->ActivateSkill(Player::SkillAction::A);
    game.Frames(2);
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::A);  // the aimed button let go
    ASSERT_TRUE(game.StepUntil([] { return Active<Abilities::Projectiles::BaseProjectile>() > 0; }, 2.f));
    EXPECT_EQ(Active<Abilities::Projectiles::BaseProjectile>(), 5) << "the volley's five instances";
    // Both start values lie far outside the range of -180 to 180 degrees, so the first active
    // arrow replaces them both.
    float lowest = 1e9f, highest = -1e9f;
    for (auto* shot : PoolManager::Instance()->object().GetComponentsInChildren<Abilities::Projectiles::BaseProjectile>(true)) {
        if (!shot->object().activeInHierarchy()) continue;
        // The factor is 180 divided by pi and turns radians into degrees. The result jumps at 180,
        // so the spread below is right only while the fan stays clear of that line: a fan around
        // 180 would measure 348 and not 48.
        const float angle = std::atan2(shot->movingDirection().y, shot->movingDirection().x) * 57.29578f;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // Five arrows have four gaps between them, so 4 times 12 gives 48. Only the spread is checked,
    // which leaves the direction of the aim free.
    EXPECT_NEAR(highest - lowest, 48.f, 0.5f) << "four steps of 12 degrees";
    ASSERT_TRUE(game.StepUntil([] { return Active<Abilities::Projectiles::BaseProjectile>() == 0; }, 3.f));
    // One impact is enough, since the arrows need not end together and earlier impacts may already
    // be over.
    EXPECT_GE(Active<Abilities::ImpactEffect>(), 1) << "each flight ends in its impact";
    // The streamed message is evaluated only when the check fails, and then the list has at least
    // one entry, so front() is valid there.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

// Enters a run as the class and lets its skill B go after a short aim; the character.
Player::Character* CastSkillB(Testing::RunFixture& game, const char* characterClass) {
    game.EnterTitle();
    game.account().ChangeCharacter(characterClass);
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    // Null stands for both a missing character and a class without skill B, so callers must check
    // the result before they go on.
    if (!character || !character->skillManager->HasSkill(Player::SkillAction::B)) return nullptr;
    character->skillManager->ActivateSkill(Player::SkillAction::B);
    game.Frames(2);
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::B);
    return character;
}

TEST(ProjectileRunTest, TheJuggernautsBoulderArcsOverItsReachWithAShadowAndLandsInAnImpact) {
    Testing::RunFixture game(2, true);
    // Set up before the cast, so errors from entering the run count here as well.
    Testing::LogCapture log(Engine::LogLevel::Error);
    Player::Character* juggernaut = CastSkillB(game, "Juggernaut");
    ASSERT_NE(juggernaut, nullptr);
    using Abilities::Projectiles::BallisticProjectile;
    ASSERT_TRUE(game.StepUntil([] { return Active<BallisticProjectile>() == 1; }, 2.f));
    BallisticProjectile* boulder = nullptr;
    // Exactly one boulder is active at this point, as the wait above made sure, so the loop can
    // run through without a break and still give a definite result.
    for (auto* b : PoolManager::Instance()->object().GetComponentsInChildren<BallisticProjectile>(true))
        if (b->object().activeInHierarchy()) boulder = b;
    ASSERT_NE(boulder, nullptr);
    const Engine::Vec3 from = boulder->launchPoint();
    const Engine::Vec3 to = boulder->landingPoint();
    // The distance is measured on x and y alone; z is left out.
    EXPECT_NEAR(Engine::Vec2(to.x - from.x, to.y - from.y).Magnitude(), 5.f, 1e-3f) << "no target: the skill's reach";
    PoolObjectComponent* shadow = boulder->shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->object().activeSelf());
    // It lands, or breaks on a wall of the entrance room late in its flight: either way where it is.
    Engine::Vec3 last = boulder->object().position();
    // The position is copied after every step in which the boulder is still active. Once it is
    // inactive the lambda returns before the copy, so last keeps the final place in flight and not
    // wherever the pooled object rests.
    ASSERT_TRUE(game.StepUntil([&] {
        if (!boulder->object().activeSelf()) return true;
        last = boulder->object().position();
        return false;
    }, 2.f));
    Abilities::ImpactEffect* landing = nullptr;
    for (auto* impact : PoolManager::Instance()->object().GetComponentsInChildren<Abilities::ImpactEffect>(true))
        if (impact->object().activeInHierarchy()) landing = impact;
    ASSERT_NE(landing, nullptr);
    // The boulder can still move between the last copied position and its impact, so half a unit
    // of difference is allowed.
    EXPECT_LT((landing->object().position() - last).Magnitude(), 0.5f);
    EXPECT_GT(Engine::Vec2(last.x - from.x, last.y - from.y).Magnitude(), 3.f) << "well into its arc";
    EXPECT_FALSE(shadow->object().activeSelf()) << "the shadow went with it";
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TEST(ProjectileRunTest, TheBerserkersAxeFliesOutAndComesBackToItsThrower) {
    Testing::RunFixture game(2, true);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Player::Character* berserker = CastSkillB(game, "Berserker");
    ASSERT_NE(berserker, nullptr);
    using Abilities::Projectiles::BoomerangProjectile;
    ASSERT_TRUE(game.StepUntil([] { return Active<BoomerangProjectile>() == 1; }, 2.f));
    BoomerangProjectile* axe = nullptr;
    for (auto* b : PoolManager::Instance()->object().GetComponentsInChildren<BoomerangProjectile>(true))
        if (b->object().activeInHierarchy()) axe = b;
    ASSERT_NE(axe, nullptr);
    // The flag marks the turning point, so the axe is measured at its farthest. The distance is
    // taken from where the thrower stands now.
    ASSERT_TRUE(game.StepUntil([&] { return axe->TargetReached(); }, 2.f));
    const Engine::Vec3 thrower = berserker->object().position();
    EXPECT_GT((axe->object().position() - thrower).Magnitude(), 3.f) << "out near the end of its reach";
    // Back to the hand: caught on contact, or resting beside the thrower until its lifetime ends.
    ASSERT_TRUE(game.StepUntil([&] { return !axe->object().activeSelf(); }, 4.f));
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

}  // namespace
}  // namespace Duskreach::Foundation
