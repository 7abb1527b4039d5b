/*
 * Follows the aiming shapes from an ability's activation to their release. Activation sizes the
 * shape for the strategy's targeting type, the start of targeting shows it, drags turn or move it,
 * and a cancel hides it again. Tests raise these steps as events in that order and read back
 * scale, rotation, position, colour and visibility. The first entry of the manager's list is the
 * range ring, shown beside the shape when the strategy asks for it.
 */
#include "player/skill_indicator.h"

#include "abilities/targeting/cone_targeted.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "abilities/targeting/direction_targeted.h"
#include "abilities/targeting/location_aoe_targeted.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "player/skill_indicator_manager.h"
#include "player_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::Player {
namespace {

using Enums::TargetingType;
using Foundation::GameStaticEvents;

class SkillIndicatorTest : public ::testing::Test {
protected:
    SkillIndicatorTest() : manager(BuildSkillIndicators(*rig.object)) { rig.Frames(1); }

    // Finds the shape for a targeting type but skips entry 0, the ring, even if its type is the
    // same. If nothing matches, the test is marked as failed and the ring is returned, because a
    // reference needs something to refer to.
    SkillIndicator& Kind(TargetingType type) {
        for (auto& handle : manager.skillIndicators)
            if (handle && handle->targetingType == type && handle.get() != manager.skillIndicators[0].get()) return *handle;
        ADD_FAILURE() << "no indicator";
        return *manager.skillIndicators[0];
    }
    SkillIndicator& Ring() { return *manager.skillIndicators[0]; }
    void Activate(Abilities::Targeting::TargetingStrategy& strategy) {
        // Raises the event without an ability, so the strategy alone has to shape the indicator.
        // The slot is A, the same one the tests use to start and cancel targeting.
        rig.hub().OnAbilityActivated.Invoke(nullptr, &strategy, SkillAction::A);
    }
    static Engine::Color ColorOf(SkillIndicator& indicator) {
        return indicator.indicatorRenderer->material()->GetColor(Engine::Shader::PropertyToID("_Color"));
    }

    // Must stay declared before manager: members are initialised in this order, and
    // BuildSkillIndicators needs the finished player object.
    Testing::PlayerRig rig;
    SkillIndicatorManager& manager;
};

TEST_F(SkillIndicatorTest, AFanOfThreeLinesSitsAt70_90And110AndTurnsAsOne) {
    Abilities::Targeting::DirectionSpreadTargeted fan;
    fan.targetingType = TargetingType::DirectionSpread;
    fan.numberOfInstances = 3;
    fan.stepAngleSpread = 20.f;
    fan.targetingRange = 4.f;
    fan.targetingWidth = 0.3f;
    Activate(fan);
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::A);
    SkillIndicator& shape = Kind(TargetingType::DirectionSpread);
    ASSERT_TRUE(shape.object().activeSelf());
    // Needs one line more than the three in use, so that the check for a hidden spare has
    // something to look at.
    ASSERT_GE(shape.subIndicators.size(), 4u);
    // The lines stand around 90 degrees, 20 apart: 90 - 20 = 70, 90 and 90 + 20 = 110. Width
    // becomes the x scale and range the y scale.
    const float expected[] = {70.f, 90.f, 110.f};
    for (int j = 0; j < 3; ++j) {
        SkillIndicator& line = *shape.subIndicators[static_cast<std::size_t>(j)];
        EXPECT_TRUE(line.object().activeSelf());
        EXPECT_FLOAT_EQ(line.object().localRotationZ(), expected[j]) << j;
        EXPECT_EQ(line.object().localScale(), (Engine::Vec3{0.3f, 4.f, 1.f}));
    }
    EXPECT_FALSE(shape.subIndicators[3]->object().activeSelf()) << "lines past the count are hidden";

    // An upward drag has an angle of 90 degrees. It turns the parent, while the local angles of
    // the lines stay the same.
    GameStaticEvents::InvokeAbilityDragEvent({0.f, 1.f});
    EXPECT_FLOAT_EQ(shape.object().localRotationZ(), 90.f) << "the fan turns with the aim";
    EXPECT_FLOAT_EQ(shape.subIndicators[0]->object().localRotationZ(), 70.f) << "its lines keep their places";
}

TEST_F(SkillIndicatorTest, ALocationAimLandsAtTheRangeWithTheViewTilt) {
    Abilities::Targeting::LocationAoeTargeted area;
    area.targetingType = TargetingType::LocationAoe;
    area.targetingRange = 5.f;
    area.targetingWidth = 1.5f;
    area.rangeRequired = true;
    Activate(area);
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::A);
    SkillIndicator& shape = Kind(TargetingType::LocationAoe);
    // Width and range act as radii here, and the scale is the diameter: 2 * 1.5 = 3 for the area
    // and 2 * 5 = 10 for the ring.
    EXPECT_EQ(shape.object().localScale(), (Engine::Vec3{3.f, 3.f, 1.f}));
    EXPECT_TRUE(Ring().object().activeSelf());
    EXPECT_EQ(Ring().object().localScale(), (Engine::Vec3{10.f, 10.f, 1.f})) << "the range ring spans the reach";

    // Taken once before the drags, as the fixed point from which the offsets are measured.
    const Engine::Vec3 at = shape.object().position();
    struct Case {
        Engine::Vec2 aim;
        // Sideways the circle moves the full range of 5, but up and down only 5 * 0.7071 = 3.5355,
        // the range shortened by the cosine of 45 degrees.
        Engine::Vec2 offset;
    } cases[] = {{{0.f, 1.f}, {0.f, 3.5355339f}}, {{1.f, 0.f}, {5.f, 0.f}}, {{0.f, -1.f}, {0.f, -3.5355339f}}};
    for (const Case& c : cases) {
        GameStaticEvents::InvokeAbilityDragEvent(c.aim);
        // The drag moves the renderer's object, so the position is read there and not from the
        // shape itself.
        const Engine::Vec3 circle = shape.indicatorRenderer->object().position();
        EXPECT_NEAR(circle.x - at.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(circle.y - at.y, c.offset.y, 1e-4f);
    }
}

TEST_F(SkillIndicatorTest, CancellingTintsShapeAndRingAndReleaseRestoresThemBeforeHiding) {
    Abilities::Targeting::ConeTargeted cone;
    cone.targetingType = TargetingType::Cone;
    cone.angle = 60.f;
    cone.targetingRange = 3.f;
    cone.rangeRequired = true;
    Activate(cone);
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::A);
    SkillIndicator& shape = Kind(TargetingType::Cone);
    // The normal colours are read before the tint, because afterwards there would be nothing to
    // compare the restored ones with.
    const Engine::Color normal = ColorOf(shape);
    const Engine::Color ringNormal = ColorOf(Ring());
    GameStaticEvents::InvokeAbilityDragEvent({1.f, 0.f});
    // A drag to the right has an angle of 0, yet the cone must stand at 90, so its rotation is a
    // quarter turn ahead of the aim. The fan above has no such offset.
    EXPECT_FLOAT_EQ(shape.object().localRotationZ(), 90.f) << "a - offset";
    EXPECT_FLOAT_EQ(shape.indicatorRenderer->sprite().sectorDegrees, 60.f);

    manager.SetCancelMaterial(true);
    EXPECT_EQ(ColorOf(shape), shape.cancelColor);
    EXPECT_EQ(ColorOf(Ring()), Ring().cancelColor);
    // The colours can be read from hidden shapes too, which shows that the tint is gone. Left in
    // place, it would still be there at the next aim.
    GameStaticEvents::InvokeAbilityCancelledEvent(SkillAction::A);
    EXPECT_EQ(ColorOf(shape), normal);
    EXPECT_EQ(ColorOf(Ring()), ringNormal);
    EXPECT_FALSE(shape.object().activeSelf());
    EXPECT_FALSE(Ring().object().activeSelf());
    // The need for a ring belongs to one activation and must not carry over to the next.
    EXPECT_FALSE(manager.rangeRequired);
}

TEST_F(SkillIndicatorTest, AnActivationWithoutAimShapesButNeverShows) {
    Abilities::Targeting::DirectionTargeted line;
    line.targetingType = TargetingType::Direction;
    line.targetingRange = 6.f;
    line.targetingWidth = 0.5f;
    // No start of targeting follows, so the shape gets its size of 0.5 by 6 but must stay hidden,
    // also over the next few frames.
    Activate(line);
    SkillIndicator& shape = Kind(TargetingType::Direction);
    EXPECT_EQ(shape.object().localScale(), (Engine::Vec3{0.5f, 6.f, 1.f}));
    rig.Frames(3);
    for (auto& handle : manager.skillIndicators) EXPECT_FALSE(handle->object().activeSelf());
    GameStaticEvents::InvokeAbilityDragEvent({0.f, 1.f});
    EXPECT_FLOAT_EQ(shape.object().localRotationZ(), 0.f) << "a hidden shape does not follow drags";
}

}  // namespace
}  // namespace Duskreach::Player
