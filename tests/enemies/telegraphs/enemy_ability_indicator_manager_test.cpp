/*
 * Drives the telegraph manager on a spawned enemy through that enemy's combat events, then reads
 * the result off the scene objects: active state, scale, rotation and material values. A targeting
 * event shows and places a shape, and the shape goes away when its timer runs out or the action is
 * performed. Action events switch spell visuals on and off, and a spin event turns the rig they
 * hang on. Order matters where a visual takes its direction from a target, because the telegraph
 * has to be announced before the action starts. Time moves only through the fixture's stepping
 * helpers.
 */
#include "enemies/telegraphs/enemy_ability_indicator_manager.h"

#include "enemies/effects/add_targeting_effect.h"
#include "enemies/enemy_spell_visual_effect.h"
#include "foundation/shared/spin_settings.h"
#include "enemies/telegraphs/enemy_ability_indicator.h"
#include "enemies/telegraphs/telegraph_countdown.h"
#include "tests/enemies/enemy_fixture.h"

#include <gmock/gmock.h>

namespace Duskreach::Enemies::Telegraphs {
namespace {

using Enums::TargetingType;
using Testing::EnemyFixture;

class EnemyAbilityIndicatorManagerTest : public EnemyFixture {
public:
    Enemy& enemy = Spawn();
    // Dereferenced without a check, so the enemy that Spawn makes must carry a manager among its
    // children. Declared after enemy because its initialiser uses it.
    EnemyAbilityIndicatorManager& rig = *enemy.object().GetComponentInChildren<EnemyAbilityIndicatorManager>(true);

    // Finds the one indicator of a targeting type by a linear search. A missing type throws, which
    // fails the test with a message instead of handing back a null.
    EnemyAbilityIndicator& Shape(TargetingType type) {
        for (auto& indicator : rig.abilityIndicators)
            if (indicator->GetTargetingType() == type) return *indicator;
        throw std::runtime_error("no such telegraph");
    }
    // Goes through the enemy's event rather than calling the manager, so the manager's
    // subscription is tested too. The target position is written into the effect first because the
    // event carries nothing but the effect.
    void Announce(AddTargetingEffect& effect, Engine::Vec3 at) {
        effect.targetPosition = at;
        enemy.combatEvents->InvokeEnemyTargetingEvent(&effect);
    }
    // Reads the fill from the material the shape is drawn with: near 0 at the start of a countdown
    // and near 1 at its end.
    static float Fill(const EnemyAbilityIndicator& i) { return i.indicatorMaterial->GetFloat(kDurationProperty); }
};

TEST_F(EnemyAbilityIndicatorManagerTest, AnAreaIsDrawnAtTheTargetAndFillsOverItsTimerThenHides) {
    AddTargetingEffect effect;
    effect.targetingType = TargetingType::LocationAoe;
    effect.targetingWidth = 3.f;
    effect.timerToActivation = 1.5f;
    Announce(effect, {4.f, 2.f, 0.f});
    EnemyAbilityIndicator& area = Shape(TargetingType::LocationAoe);
    ASSERT_TRUE(area.object().activeInHierarchy());
    // The width acts as a radius here: 3 to either side of the centre gives a scale of 6.
    EXPECT_EQ(area.object().localScale(), (Engine::Vec3{6.f, 6.f, 1.f}));
    EXPECT_NEAR(area.object().position().x, 4.f, 1e-4f);
    EXPECT_NEAR(area.object().position().y, 2.f, 1e-4f);
    EXPECT_LT(Fill(area), 0.05f);
    Seconds(0.75f);
    // 0.75 s of the 1.5 s timer is half the fill.
    EXPECT_NEAR(Fill(area), 0.5f, 0.05f);
    // This brings the total to 1.45 s, just short of the timer; the 0.1 s step after it reaches
    // 1.55 s and passes the end.
    Seconds(0.70f);
    EXPECT_TRUE(area.object().activeInHierarchy());
    Seconds(0.1f);
    EXPECT_FALSE(area.object().activeInHierarchy());
    // The material can still be read once the object is hidden, and it keeps the full value.
    EXPECT_NEAR(Fill(area), 1.f, 0.05f);
    // The other shapes stayed hidden.
    EXPECT_FALSE(Shape(TargetingType::Direction).object().activeSelf());
}

TEST_F(EnemyAbilityIndicatorManagerTest, ASpreadSetsItsFirstRaysAboutTheTargetAndHidesTheRest) {
    AddTargetingEffect effect;
    effect.targetingType = TargetingType::DirectionSpread;
    effect.numberOfInstances = 3;
    effect.stepAngleSpread = 20.f;
    effect.targetingWidth = 0.5f;
    effect.targetingRange = 4.f;
    Announce(effect, enemy.object().position() + Engine::Vec3{5.f, 0.f, 0.f});
    EnemyAbilityIndicator& spread = Shape(TargetingType::DirectionSpread);
    // The last check reads index 3, so at least four rays must exist for three to be shown and one
    // left over.
    ASSERT_GE(spread.subIndicators.size(), 4u);
    // The target lies along +x, which is 0 degrees, and rays are drawn pointing up, so the middle
    // one turns to 0 - 90 = -90. The others stand one 20 degree step to either side.
    const float expected[] = {-110.f, -90.f, -70.f};
    for (int k = 0; k < 3; ++k) {
        const Engine::Object& ray = spread.subIndicators[k]->object();
        EXPECT_TRUE(ray.activeInHierarchy()) << k;
        EXPECT_NEAR(ray.rotationZ(), expected[k], 1e-3f) << k;
        // A ray's scale is its width across and its range along its length: 0.5 by 4.
        EXPECT_EQ(ray.localScale(), (Engine::Vec3{0.5f, 4.f, 1.f})) << k;
    }
    EXPECT_FALSE(spread.subIndicators[3]->object().activeSelf());
}

// The effect's timer is left at its default, so no countdown hides the cone and only the event at
// the end does.
TEST_F(EnemyAbilityIndicatorManagerTest, WithoutATimerATelegraphStaysUntilTheActionIsPerformed) {
    AddTargetingEffect effect;
    effect.targetingType = TargetingType::Cone;
    effect.coneAngle = 60.f;
    Announce(effect, enemy.object().position() + Engine::Vec3{0.f, 3.f, 0.f});
    EnemyAbilityIndicator& cone = Shape(TargetingType::Cone);
    EXPECT_FLOAT_EQ(cone.indicatorMaterial->GetFloat(kAngleProperty), 60.f);
    // Straight up is 90 degrees, less the 90 of the upward-pointing shape, which leaves no turn.
    EXPECT_NEAR(cone.object().rotationZ(), 0.f, 1e-3f);
    Seconds(5.f);
    EXPECT_TRUE(cone.object().activeInHierarchy());
    enemy.combatEvents->InvokeEnemyActionPerformedEvent();
    EXPECT_FALSE(cone.object().activeInHierarchy());
}

class EnemySpellVisualsTest : public EnemyAbilityIndicatorManagerTest {
public:
    // Looks a visual up by the action it belongs to, and throws for an action without one so that
    // a missing visual fails by message.
    EnemySpellVisualEffect& Visual(EnemyAction action) {
        for (auto& visual : rig.spellVisualEffects)
            if (visual->spellActionType == action) return *visual;
        throw std::runtime_error("no such visual");
    }
};

// Each visual belongs to its action alone: the action switches it on, its end off, and others
// leave it be.
TEST_F(EnemySpellVisualsTest, AnActionSwitchesItsVisualOnAndItsEndOff) {
    for (auto& visual : rig.spellVisualEffects) EXPECT_FALSE(visual->object().activeSelf()) << "off on creation";
    struct Case {
        EnemyAction action;
        const char* why;
    };
    // The cases run one after another on the same enemy, so a visual left on by an earlier case
    // would fail the check on the others in the next.
    for (const Case& c : {Case{EnemyAction::SpellA, "a cast"}, Case{EnemyAction::SpellD, "another cast"}, Case{EnemyAction::Charge, "a lunge"}}) {
        enemy.combatEvents->InvokeEnemyActionEvent(c.action, {}, false);
        EXPECT_TRUE(Visual(c.action).object().activeSelf()) << c.why;
        for (auto& visual : rig.spellVisualEffects) {
            if (visual->spellActionType == c.action) continue;
            EXPECT_FALSE(visual->object().activeSelf()) << c.why;
        }
        enemy.combatEvents->InvokeEnemyActionDurationEndedEvent(c.action);
        EXPECT_FALSE(Visual(c.action).object().activeSelf()) << c.why;
    }
}

TEST_F(EnemySpellVisualsTest, ADirectionalVisualTurnsTowardTheTelegraphedTargetAFrameLaterAndDeathSwitchesItOff) {
    AddTargetingEffect effect;
    effect.targetingType = TargetingType::Direction;
    // Announced before the action, because the visual turns toward the target of the latest
    // telegraph and the action event below is given an empty position.
    Announce(effect, enemy.object().position() + Engine::Vec3{0.f, 5.f, 0.f});
    enemy.combatEvents->InvokeEnemyActionEvent(EnemyAction::Charge, {}, false);
    EnemySpellVisualEffect& lunge = Visual(EnemyAction::Charge);
    ASSERT_TRUE(lunge.isDirectional);
    EXPECT_FLOAT_EQ(lunge.object().localRotationZ(), 0.f) << "not before the next frame";
    Frames(2);
    // Target straight up: 90 + 90 degrees; laid flat, so drawn lower.
    EXPECT_NEAR(lunge.object().localRotationZ(), 180.f, 1e-3f);
    // 0.7071 is the cosine of 45 degrees, the shortening that laying the visual flat gives its
    // height.
    EXPECT_NEAR(lunge.object().localScale().y, 0.7071f, 1e-3f);
    // Death has to switch the visual off by itself, since no duration-ended event was sent for
    // this action.
    enemy.combatEvents->InvokeDestroyEvent(false, 0);
    EXPECT_FALSE(lunge.object().activeSelf());
}

TEST_F(EnemySpellVisualsTest, ASpinTurnsTheRigAfterItsDelayAndItsEndSwitchesTheActionsVisualOff) {
    Foundation::SpinSettings spin;
    spin.duration = 1.f;
    spin.angle = 180.f;
    spin.rotateAlongZ = true;
    spin.clockwise = true;
    spin.startRotation = {0.f, 0.f, 30.f};
    enemy.combatEvents->InvokeEnemyActionEvent(EnemyAction::SpellB, {}, false);
    // The 0.5 s delay comes before the 1 s spin, so the turn runs from 0.5 s to 1.5 s after this
    // call.
    enemy.combatEvents->InvokeEnemyAbilitySpinEvent(spin, EnemyAction::SpellB, 0.5f, true);
    Engine::Object& rotation = *rig.rotationTransform;
    EXPECT_FLOAT_EQ(rotation.localRotationZ(), 30.f) << "aligned at the start";
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(rotation.localRotationZ(), 30.f) << "still waiting";
    Seconds(0.6f);
    // At 1.0 s the spin is halfway; an even turn would stand at 30 + 90 = 120. The bounds are
    // wide, from 60 to the final 30 + 180 = 210, so the check does not depend on an exact pace.
    EXPECT_GT(rotation.localRotationZ(), 60.f);
    EXPECT_LT(rotation.localRotationZ(), 210.f);
    EXPECT_TRUE(Visual(EnemyAction::SpellB).object().activeSelf());
    // The total is now 1.6 s, past the end at 1.5 s. The visual goes off without a duration-ended
    // event, so the end of the spin alone must do it.
    Seconds(0.6f);
    EXPECT_FALSE(Visual(EnemyAction::SpellB).object().activeSelf());
}

}  // namespace
}  // namespace Duskreach::Enemies::Telegraphs
