// The moving, beam and formation skills in the run scene, from the classes' skill books through
// the scene's pools.
#include "abilities/ability.h"
#include "abilities/ability_factory.h"
#include "abilities/effects/add_blink_motion_effect.h"
#include "abilities/effects/add_jump_motion_effect.h"
#include "abilities/projectiles/laser_projectile.h"
#include "abilities/projectiles/projectile_pattern.h"
#include "combat/character_events.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// The filter on activeInHierarchy leaves out pooled objects that are not in use, so a size of 1
// means one object in play. Without a pool manager the result is empty, which lets callers poll it
// safely from the start.
template <class T>
std::vector<T*> ActiveInPools() {
    std::vector<T*> out;
    if (PoolManager* pools = PoolManager::Instance())
        for (T* t : pools->object().GetComponentsInChildren<T>(true))
            if (t->object().activeInHierarchy()) out.push_back(t);
    return out;
}

// The class is changed before the run is entered, because the character is taken from that run.
// The release event follows the activation by two frames, as a short key press would. Null means
// there was no character or the slot holds no skill, so callers check the result before going on.
Player::Character* Cast(Testing::RunFixture& game, const char* characterClass, Player::SkillAction slot) {
    game.EnterTitle();
    game.account().ChangeCharacter(characterClass);
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    if (!character || !character->skillManager->HasSkill(slot)) return nullptr;
    character->skillManager->ActivateSkill(slot);
    game.Frames(2);
    GameStaticEvents::InvokeAbilityRealeasedEvent(slot);
    return character;
}

// Gives the first effect of the wanted type, or null if the ability does not load or has none of
// that type.
template <class T>
std::shared_ptr<T> EffectOf(const char* ability) {
    auto asset = Abilities::LoadAbility(ability);
    if (!asset) return nullptr;
    for (const auto& effect : asset->GetAbilityEffects())
        if (auto typed = std::dynamic_pointer_cast<T>(effect)) return typed;
    return nullptr;
}

TEST(SkillMotionAndBeamRunTest, TheMagesRayGrowsToItsReachAndGoesOutAfterItsLifetime) {
    Testing::RunFixture game(2, true);
    Testing::LogCapture log(Engine::LogLevel::Error);
    ASSERT_NE(Cast(game, "Mage", Player::SkillAction::B), nullptr);
    using Abilities::Projectiles::LaserProjectile;
    ASSERT_TRUE(game.StepUntil([] { return ActiveInPools<LaserProjectile>().size() == 1; }, 2.f));
    LaserProjectile* ray = ActiveInPools<LaserProjectile>().front();
    // The end point is read only once the ray has stopped growing; before that it would give a
    // partial length.
    ASSERT_TRUE(game.StepUntil([&] { return !ray->growing(); }, 1.f));
    EXPECT_FLOAT_EQ(ray->object().GetComponent<Engine::LineRenderer>()->GetPosition(1).x, 7.f) << "the kind's range";
    EXPECT_NEAR(ray->GetLaserProjectileLifeTime(), 1.8f, 1e-4f);
    // The ray ends by being deactivated in its pool, so the pointer can still be asked afterwards.
    // The 3 seconds leave room for the 1.8 of its lifetime.
    ASSERT_TRUE(game.StepUntil([&] { return !ray->object().activeSelf(); }, 3.f));
    // The streamed message is evaluated only when the check fails, so front() is not reached with
    // an empty list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TEST(SkillMotionAndBeamRunTest, TheMagesStarRingRollsOutAsOneAndComesBackWhole) {
    Testing::RunFixture game(2, true);
    Testing::LogCapture log(Engine::LogLevel::Error);
    ASSERT_NE(Cast(game, "Mage", Player::SkillAction::C), nullptr);
    using Abilities::Projectiles::ProjectilePattern;
    ASSERT_TRUE(game.StepUntil([] { return ActiveInPools<ProjectilePattern>().size() == 1; }, 2.f));
    ProjectilePattern* ring = ActiveInPools<ProjectilePattern>().front();
    ASSERT_EQ(ring->projectileArray.size(), 6u);
    // A copy taken while the ring is out, so that the later comparison does not depend on what the
    // pattern does with its own list.
    const std::vector<Engine::Vec3> designed = ring->projectilePositions();
    ASSERT_TRUE(game.StepUntil([&] { return !ring->object().activeSelf(); }, 3.f));
    // Compared after the ring has gone inactive: each projectile must be back at its designed
    // local position, or the next use of the pooled ring would start out of formation.
    for (std::size_t i = 0; i < designed.size(); ++i)
        EXPECT_NEAR((ring->projectileArray[i]->localPosition() - designed[i]).Magnitude(), 0.f, 1e-5f) << i;
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

// The skill book stops every moving step of its skills when a dodge starts.
TEST(SkillMotionAndBeamRunTest, ADodgeDuringABlinkOrAJumpStopsItAtOnce) {
    struct Case {
        const char* characterClass;
        const char* ability;
        bool jump;
    } cases[] = {{"Ranger", "Abilities/Ranger/Vault", false}, {"Paladin", "Abilities/Paladin/JudgementLeap", true}};
    for (const Case& c : cases) {
        Testing::RunFixture game(2, true);
        // The effects are loaded here but watched during the cast, which works because the skill
        // runs the same shared effect objects that the loader hands out.
        auto blink = EffectOf<Abilities::AbilityEffects::AddBlinkMotionEffect>(c.ability);
        auto jump = EffectOf<Abilities::AbilityEffects::AddJumpMotionEffect>(c.ability);
        // A missing effect reads as not moving, so a wrong ability path fails at the wait below
        // instead of dereferencing null.
        auto moving = [&] { return c.jump ? jump && jump->moving() : blink && blink->moving(); };
        Player::Character* character = Cast(game, c.characterClass, Player::SkillAction::B);
        ASSERT_NE(character, nullptr) << c.characterClass;
        ASSERT_TRUE(game.StepUntil(moving, 2.f)) << c.ability;
        character->characterEvents->InvokeDodgeInitiatedEvent();
        // No frame is stepped between the event and this check, so the motion has to stop inside
        // the event call itself.
        EXPECT_FALSE(moving()) << c.ability;
    }
}

TEST(SkillMotionAndBeamRunTest, TheRangersSprintRunsUntouchableUntilTheNextSkill) {
    Testing::RunFixture game(2, true);
    Testing::LogCapture log(Engine::LogLevel::Error);
    Player::Character* ranger = Cast(game, "Ranger", Player::SkillAction::D);
    ASSERT_NE(ranger, nullptr);
    // The immunity serves as the sign that the sprint has begun; speed and stun are read only
    // after it.
    ASSERT_TRUE(game.StepUntil([&] { return ranger->perfectImmunity; }, 2.f));
    EXPECT_FLOAT_EQ(ranger->playerController->sprintSpeed, 1.6f);
    EXPECT_FALSE(ranger->CanApplyCondition(Combat::ConditionType::Stun));
    game.Frames(30);
    // The second skill is activated by hand because Cast would enter a new run and lose the
    // sprint. It repeats the same two frames and release event.
    ranger->skillManager->ActivateSkill(Player::SkillAction::A);
    game.Frames(2);
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::A);
    ASSERT_TRUE(game.StepUntil([&] { return !ranger->perfectImmunity; }, 2.f)) << "the volley ended the sprint";
    EXPECT_TRUE(ranger->CanApplyCondition(Combat::ConditionType::Stun));
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

}  // namespace
}  // namespace Duskreach::Foundation
