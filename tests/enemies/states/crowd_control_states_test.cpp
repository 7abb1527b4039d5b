/*
 * Each test puts an enemy or boss under crowd control through its brain, then checks the state,
 * the recorded condition and what the body shows of it, such as velocity, material or animator
 * speed. Waits are set just short of or just past the duration asked for. Where a test loops, each
 * round spawns a new body and switches the old one off, so that rounds do not mix.
 */
#include "enemies/states/crowd_control_states.h"

#include "enemies/animate_enemy.h"

#include "../enemy_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace Duskreach::Enemies {
namespace {

using Combat::ConditionType;
using Testing::EnemyFixture;

class CrowdControlStatesTest : public EnemyFixture {
public:
    // Gives -1 when there is no material or no such property, which cannot be taken for the -0.1 a
    // freeze begins with.
    static float Fade(Enemy& e) {
        const auto& m = e.Sr->sharedMaterial();
        return m ? m->GetFloat("_FadeAmount", -1.f) : -1.f;
    }
};

TEST_F(CrowdControlStatesTest, AKnockBackPushesAwayFromTheSourceByMassTimesSixteenTimesAnUpToHalfBoost) {
    float shortest = 1e9f, longest = 0.f;
    for (int i = 0; i < 20; ++i) {
        Enemy& e = Spawn({}, {3.f, 4.f, 0.f});
        e.Rb->SetMass(2.f);
        Frames(2);  // the physics takes the new mass on its next step
        // Stops the body first, so the velocity read after the push comes from the push alone.
        e.Rb->SetVelocity({});
        Brain(e).GetKnockedBack(0.5f, 1.f, {0.f, 0.f, 0.f}, false);
        ASSERT_TRUE(In(e, "KnockedBack"));
        EXPECT_EQ(Brain(e).currentCondition, ConditionType::Knockback);
        const Engine::Vec2 v = e.Rb->velocity();
        // Speed times the mass of 2 gives the impulse back. With 16 per unit of mass it lies
        // between 32 and, with the full half added, 48.
        const float impulse = v.Magnitude() * 2.f;
        shortest = std::min(shortest, impulse);
        longest = std::max(longest, impulse);
        // From the origin to (3, 4) is a distance of 5, so the direction is 3/5 and 4/5.
        EXPECT_NEAR(v.x / v.Magnitude(), 0.6f, 1e-4f);  // away from the source
        EXPECT_NEAR(v.y / v.Magnitude(), 0.8f, 1e-4f);
        Seconds(0.6f);
        EXPECT_FALSE(In(e, "KnockedBack"));
        EXPECT_EQ(Brain(e).currentCondition, ConditionType::None);
        e.object().SetActive(false);
    }
    EXPECT_GE(shortest, 32.f - 1e-3f);
    EXPECT_LE(longest, 48.f + 1e-3f);
    // Twenty pushes must differ by more than 2 out of the possible 16, which a fixed boost would
    // fail.
    EXPECT_GT(longest - shortest, 2.f);
}

TEST_F(CrowdControlStatesTest, AKnockBackFromTheBodysOwnPlaceOnlyHoldsIt) {
    Enemy& e = Spawn({}, {3.f, 4.f, 0.f});
    Frames(2);
    e.Rb->SetVelocity({});
    // The source is the body's own position, so there is no direction to push in; the velocity
    // must stay zero while the state still runs its time.
    Brain(e).GetKnockedBack(0.5f, 1.f, {3.f, 4.f, 0.f}, false);
    EXPECT_FLOAT_EQ(e.Rb->velocity().Magnitude(), 0.f);
    Seconds(0.4f);
    EXPECT_TRUE(In(e, "KnockedBack"));
}

TEST_F(CrowdControlStatesTest, AThreeSecondFreezeFadesInAndOutAndStopsTheAnimatorThenRestoresBoth) {
    Enemy& e = Spawn();
    // The body's own animator. Its look is held still, so the speed seen is the freeze's alone:
    // the look sets a moving speed of its own on the next motion.
    Engine::Animator* own = e.object().GetComponent<Engine::Animator>();
    auto& animator = own ? *own : e.object().AddComponent<Engine::Animator>();
    e.object().GetComponent<Enemies::AnimateEnemy>()->SetEnabled(false);
    // A speed other than 1 tells a restored value from one merely reset to normal.
    animator.SetSpeed(1.25f);
    Frames(2);
    // Keeps hold of the material so the very same one can be looked for after the freeze.
    const auto before = e.Sr->sharedMaterial();
    int removed = 0;
    Engine::Connection c = e.combatEvents->OnConditionRemoved.Subscribe([&](ConditionType t) { removed += t == ConditionType::Freeze; });
    Brain(e).FreezeUnit(3.f);
    ASSERT_TRUE(In(e, "Freeze"));
    EXPECT_NEAR(Fade(e), -0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(animator.speed(), 0.f);
    Seconds(0.99f);
    EXPECT_NEAR(Fade(e), 0.7f, 0.03f);
    Seconds(1.f);
    // At about 1.99 s of 3 the fade is on its way down, so it lies strictly between the peak near
    // 0.7 and the start at -0.1.
    const float falling = Fade(e);
    EXPECT_LT(falling, 0.7f);
    EXPECT_GT(falling, -0.1f);
    EXPECT_FLOAT_EQ(animator.speed(), 0.f);
    // Brings the total to 3.04 s, just past the end of the freeze.
    Seconds(1.05f);
    EXPECT_FALSE(In(e, "Freeze"));
    EXPECT_FLOAT_EQ(animator.speed(), 1.25f);
    EXPECT_EQ(e.Sr->sharedMaterial(), before);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Brain(e).currentCondition, ConditionType::None);
}

// A feared or rooted boss used to go to the ordinary chase and from there to an ordinary
// combat whose idle time the boss brain never grows: it stood idle for good.
TEST_F(CrowdControlStatesTest, ABossLeavingAnyCrowdControlPreparesAgain) {
    details->stationaryBehaviour = true;
    details->combatRange = 1.f;
    // Distance 6 against a range of 1 keeps the stationary boss preparing, so it is in a known
    // state before and after each case.
    player.object->SetPosition({6.f, 0.f, 0.f});
    struct Case {
        const char* name;
        void (*apply)(EnemyAI&);
        const char* after;
    };
    const Case cases[] = {
        {"freeze", [](EnemyAI& ai) { ai.FreezeUnit(0.5f); }, "BossCombatPrep"},
        {"stun", [](EnemyAI& ai) { ai.StunUnit(0.5f); }, "BossCombatPrep"},
        {"knock-back", [](EnemyAI& ai) { ai.GetKnockedBack(0.5f, 0.f, {}, false); }, "BossCombatPrep"},
        {"fear", [](EnemyAI& ai) { ai.EnterFearState(0.5f); }, "BossCombatPrep"},
        {"root", [](EnemyAI& ai) { ai.ImmobilizeUnit(0.5f); }, "BossCombatPrep"},
    };
    for (const Case& c : cases) {
        Enemy& e = SpawnBoss({MakePhase({MakeMove(MakeAbility())})});
        Seconds(1.f);
        ASSERT_TRUE(In(e, "BossCombatPrep")) << c.name;
        c.apply(Brain(e));
        EXPECT_NE(Brain(e).currentCondition, ConditionType::None) << c.name;
        // These frames must outlast the half second that each case asks for.
        Frames(40);
        EXPECT_TRUE(In(e, c.after)) << c.name << " went to " << Brain(e).states().NameOf(Current(e));
        e.object().SetActive(false);
    }
}

TEST_F(CrowdControlStatesTest, AKnockedBackEnemyRefusesRootFearAndStagger) {
    // Allows staggering in general, so the refusal below can only come from the knock-back.
    details->canStagger = true;
    Enemy& e = Spawn();
    Frames(2);
    EnemyAI& ai = Brain(e);
    ai.GetKnockedBack(1.f, 0.f, {}, false);
    ai.ImmobilizeUnit(1.f);
    ai.EnterFearState(1.f);
    ai.EnterStaggerState(50.f, true, false);
    EXPECT_TRUE(In(e, "KnockedBack"));
    Seconds(1.1f);
    // The refused effects must not take hold later either: once the knock-back ends no condition
    // is left.
    EXPECT_EQ(ai.currentCondition, ConditionType::None);
}

TEST_F(CrowdControlStatesTest, AStunRaisesTheIdleEventOnlyWithoutAStunAnimation) {
    for (bool animated : {false, true}) {
        details->hasStunAnimation = animated;
        Enemy& e = Spawn();
        Frames(2);
        int idle = 0;
        // Subscribed after the first frames, so idle events from before the stun are not counted.
        Engine::Connection c = e.motionEvents->OnIdle.Subscribe([&] { ++idle; });
        Brain(e).StunUnit(1.f);
        EXPECT_EQ(idle, animated ? 0 : 1) << animated;
        e.object().SetActive(false);
    }
}

}  // namespace
}  // namespace Duskreach::Enemies
