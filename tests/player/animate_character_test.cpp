/*
 * Checks that what happens to the character turns into the right animator flags, playback speed
 * and body tint. The tests raise movement, facing, skill and crowd-control events on a player rig
 * and then read the Animator, running frames where an effect needs time to show or to end. Facing
 * is held as eight separate flags, and the tests compare the whole set to catch one left on. The
 * last test builds a rig of its own with a two-phase skill, to look at the animator at the moment
 * the recast begins.
 */
#include "player/animate_character.h"

#include "combat/movement_details_so.h"
#include "engine/animation/animator.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/settings.h"
#include "player/character_look.h"
#include "player_rig.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace Duskreach::Player {
namespace {

using Foundation::FaceDirection;
using Foundation::Settings;

// Pairs each facing parameter with a name, so a failed comparison prints words and not ids.
// Facings lists the flags that are set in this order.
constexpr std::array<std::pair<const char*, int>, 8> kFacings = {{{"faceN", Settings::faceN},
                                                                  {"faceE", Settings::faceE},
                                                                  {"faceS", Settings::faceS},
                                                                  {"faceW", Settings::faceW},
                                                                  {"faceNE", Settings::faceNE},
                                                                  {"faceNW", Settings::faceNW},
                                                                  {"faceSE", Settings::faceSE},
                                                                  {"faceSW", Settings::faceSW}}};

class AnimateCharacterTest : public ::testing::Test {
protected:
    AnimateCharacterTest() {
        // Equal bounds leave no range to pick from, so the base move speed is 8 in each run.
        movement.minMoveSpeed = movement.maxMoveSpeed = 8.f;
        rig.controller().InitializeMovementDetails(&movement);
        animator = &rig.object->AddComponent<Engine::Animator>(CharacterAnimatorController());
        // The character is given its animator before AnimateCharacter is added, and the first
        // frame runs only when all the parts are in place.
        rig.character->animator = animator;
        animate = &rig.object->AddComponent<AnimateCharacter>();
        look = &rig.object->AddComponent<CharacterLook>();
        rig.Frames(1);
    }
    // The facings set now, by name.
    std::vector<std::string> Facings() const {
        std::vector<std::string> set;
        for (auto [name, id] : kFacings)
            if (animator->GetBool(id)) set.emplace_back(name);
        return set;
    }
    // A slow that makes the move-speed ratio differ from 1.
    float Slowed() {
        rig.motion().OnMoveSpeedChanged.Invoke(-0.5f, 30.f);
        // Read back from the controller, so the tests compare with the ratio really in force and
        // not with a number written here. It has to differ from 1, or a playback speed wrongly
        // reset to 1 would go unnoticed.
        const float ratio = rig.controller().GetMoveSpeed() / rig.controller().GetBaseMoveSpeed();
        EXPECT_NE(ratio, 1.f);
        return ratio;
    }

    Testing::PlayerRig rig;
    Combat::MovementDetailsSO movement;
    Engine::Animator* animator = nullptr;
    AnimateCharacter* animate = nullptr;
    CharacterLook* look = nullptr;
};

TEST_F(AnimateCharacterTest, MotionSetsExactlyOneFacingAndTheFacingVector) {
    // Comparing the full list proves that no second flag is on: the diagonal sets faceNE and
    // neither faceN nor faceE.
    rig.motion().OnVelocityMotion.Invoke({1.f, 1.f}, 8.f);
    EXPECT_EQ(Facings(), std::vector<std::string>{"faceNE"});
    EXPECT_EQ(animate->CurrentFacingDirection(), (Engine::Vec3{1.f, 1.f, 0.f}));
    EXPECT_TRUE(animator->GetBool(Settings::isMoving));

    // A zero vector leaves the choice to the named facing; otherwise the vector decides. The cases
    // run one after another on the same animator, so each also shows that the flag of the one
    // before was cleared.
    struct Case {
        FaceDirection face;
        Engine::Vec2 direction;
        const char* expected;
    } cases[] = {{FaceDirection::W, {0.f, 0.f}, "faceW"},
                 {FaceDirection::W, {0.f, -1.f}, "faceS"},  // the vector wins over the named facing
                 {FaceDirection::N, {-1.f, -1.f}, "faceSW"}};
    for (const Case& c : cases) {
        rig.events().OnChangeFaceDirection.Invoke(c.face, c.direction);
        EXPECT_EQ(Facings(), std::vector<std::string>{c.expected}) << c.expected;
    }
    rig.motion().OnIdle.Invoke();
    EXPECT_EQ(Facings(), std::vector<std::string>{"faceSW"}) << "idle keeps the last facing";
    EXPECT_TRUE(animator->GetBool(Settings::isIdle));
    EXPECT_FALSE(animator->GetBool(Settings::isMoving));
}

TEST_F(AnimateCharacterTest, StunPlaysOverItsDurationAndEndsOnTheMoveSpeedRatio) {
    const float ratio = Slowed();
    rig.cc().StunCharacter(0.5f);
    // The speed is fitted to the stun's length: at 2, the 0.5 seconds cover one second of
    // animation. It takes the place of the slowed ratio until the stun ends.
    EXPECT_FLOAT_EQ(animator->speed(), 2.f);
    EXPECT_TRUE(animator->GetBool(Settings::isStunned));
    rig.Frames(2);
    EXPECT_EQ(look->CurrentTint(), CharacterLookDef{}.stunnedTint) << "the stun shows on the body";
    // Just past the 0.5 second stun, so the flag, the tint and the speed should all be back, the
    // speed at the slowed ratio.
    rig.Seconds(0.6f);
    EXPECT_FLOAT_EQ(animator->speed(), ratio);
    EXPECT_FALSE(animator->GetBool(Settings::isStunned));
    EXPECT_TRUE(animator->GetBool(Settings::isIdle));
    EXPECT_EQ(look->CurrentTint(), Engine::Color::White());
}

TEST_F(AnimateCharacterTest, FreezeStopsThePlaybackAndEndsOnTheRatioNotOne) {
    const float ratio = Slowed();
    rig.cc().FreezeCharacter(0.5f);
    // Zero holds the current pose. Afterwards the speed must return to the slowed ratio, since 1
    // would undo the slow on screen.
    EXPECT_FLOAT_EQ(animator->speed(), 0.f);
    EXPECT_EQ(look->CurrentTint(), CharacterLookDef{}.frozenTint);
    rig.Seconds(0.6f);
    EXPECT_FLOAT_EQ(animator->speed(), ratio);
}

TEST_F(AnimateCharacterTest, ADeadCharacterIgnoresEverythingUntilTheRewindEnds) {
    rig.hub().InvokeDestroyEvent(true, 0);
    EXPECT_TRUE(animator->GetBool(Settings::isDead));
    rig.Frames(2);
    // Movement, a skill and a stun reach the animator by different events, so each is tried once
    // on the dead character.
    rig.motion().OnVelocityMotion.Invoke({1.f, 0.f}, 8.f);
    rig.hub().InvokePerformSkill(SkillAction::A, {0.f, 1.f, 0.f}, 0);
    rig.events().OnCrowdControlApplied.Invoke(Combat::ConditionType::Stun, 0.5f, true);
    EXPECT_FALSE(animator->GetBool(Settings::isMoving));
    EXPECT_FALSE(animator->GetBool(Settings::skillA));
    EXPECT_FALSE(animator->GetBool(Settings::isStunned));
    EXPECT_TRUE(animator->GetBool(Settings::isDead));

    rig.events().InvokeDeathRewindEvent();
    rig.Seconds(1.2f);  // the death clip lasts a second, played backwards
    EXPECT_FALSE(animate->isDead);
    EXPECT_TRUE(animator->GetBool(Settings::isIdle));
    // The same kind of event that was ignored before works again, and its upward direction also
    // turns the character to faceN. The playback speed of 1 shows that nothing of the backward
    // playback is left.
    rig.hub().InvokePerformSkill(SkillAction::B, {0.f, 1.f, 0.f}, 0);
    EXPECT_TRUE(animator->GetBool(Settings::skillB));
    EXPECT_FLOAT_EQ(animator->speed(), 1.f);
    EXPECT_EQ(Facings(), std::vector<std::string>{"faceN"});
}

// Runs a probe when its step starts, then reports at once.
class ProbeEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    std::function<void()> probe;
    void StartEffect(const std::shared_ptr<Abilities::AbilityData>&, Abilities::AbilityEffects::EffectFinished finished) override {
        if (probe) probe();
        // Reports the step as finished in the same call, so the ability is not left waiting for
        // it.
        finished();
    }
};

// The recast's own controller starts from its defaults; the skill book binds the facing again
// before the recast's steps start.
TEST(RecastAnimationTest, ARecastStartsOnItsControllerWithTheFacingBoundAgain) {
    // A copy, so the recast has a controller object of its own with the same parameters, and the
    // pointer comparison at the end can tell the two apart.
    auto recastController = std::make_shared<Engine::AnimatorController>(*CharacterAnimatorController());
    recastController->name = "Recast";
    auto probe = std::make_shared<ProbeEffect>();
    auto recast = Testing::MakeAbility(0.f, 2.f, nullptr);
    recast->abilityEffects = {probe};
    auto skill = std::make_shared<CharacterSkillSO>();
    skill->skillAction = SkillAction::A;
    skill->baseAbility = Testing::MakeAbility(0.f, 5.f, std::make_shared<Testing::CountingEffect>());
    // The second phase pairs the recast ability with the controller to be used for it.
    skill->skillPhases.push_back({recast, recastController});
    Testing::PlayerRig rig({skill});
    auto* animator = &rig.object->AddComponent<Engine::Animator>(CharacterAnimatorController());
    rig.character->animator = animator;
    rig.object->AddComponent<AnimateCharacter>();
    rig.Frames(1);
    rig.events().OnChangeFaceDirection.Invoke(FaceDirection::E, {1.f, 0.f});
    // The facing must be set on the first controller, or finding it on the second would prove
    // nothing about it being carried over.
    ASSERT_TRUE(animator->GetBool(Settings::faceE));

    std::shared_ptr<const Engine::AnimatorController> during;
    bool facingDuring = false;
    // Takes its readings from inside the recast's step. Looking after the frames have run could
    // not show whether the facing was set before the step or only later.
    probe->probe = [&] {
        during = animator->controller();
        facingDuring = animator->GetBool(Settings::faceE);
    };
    // The first use runs the base ability and moves the skill to its second phase; only the next
    // use casts the recast and so reaches the probe.
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    ASSERT_EQ(rig.book().GetSkillPhase(SkillAction::A), SkillPhaseIndex::Second);
    rig.book().ActivateSkill(SkillAction::A);
    rig.Frames(2);
    EXPECT_EQ(during, recastController);
    EXPECT_TRUE(facingDuring) << "the facing is set again on the recast's controller";
}

}  // namespace
}  // namespace Duskreach::Player
