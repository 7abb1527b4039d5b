#include "combat/attack_swing.h"

#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

constexpr float kFrame = 1.f / 60.f;

class AttackSwingTest : public ::testing::Test {
protected:
    AttackSwingTest() {
        hub = &body.AddComponent<CombatEvents>();
        Engine::Object& sword = world.CreateObject("Sword", &body);
        hitbox = &sword.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.9f, .isTrigger = true});
        hitbox->SetEnabled(false);
        swing = &body.AddComponent<AttackSwing>();
        swing->meleeHitbox = hitbox;
        world.RunPendingStarts();
    }

    // Frames until the hitbox opens, and how many it stays open; -1 when it never opens.
    std::pair<int, int> Window(int frames) {
        int opened = -1, open = 0;
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            if (hitbox->enabled()) {
                if (opened < 0) opened = i;
                ++open;
            }
        }
        return {opened, open};
    }

    Engine::World world;
    Engine::Object& body = world.CreateObject("Player");
    CombatEvents* hub = nullptr;
    Engine::CircleCollider* hitbox = nullptr;
    AttackSwing* swing = nullptr;
};

// A melee step opens the hitbox after the wind-up for the swing time, sooner at a higher attack
// speed; a ranged step never opens it.
TEST_F(AttackSwingTest, AMeleeStepOpensTheHitboxForTheSwingAndARangedStepDoesNot) {
    struct Case {
        float attackSpeed;
        bool ranged;
        int openFromAtMost, openFromAtLeast;
    };
    const Case cases[] = {{1.f, false, 7, 5}, {2.f, false, 4, 2}, {1.f, true, -1, -1}};
    for (const Case& c : cases) {
        hub->InvokeAutoAttackEvent(1, {1.f, 0.f, 0.f}, c.attackSpeed, c.ranged);
        const auto [opened, open] = Window(60);
        if (c.ranged) {
            EXPECT_EQ(opened, -1);
            continue;
        }
        EXPECT_LE(opened, c.openFromAtMost) << c.attackSpeed;
        EXPECT_GE(opened, c.openFromAtLeast) << c.attackSpeed;
        EXPECT_NEAR(open, static_cast<int>(swing->swingTime / kFrame), 2) << c.attackSpeed;
        EXPECT_FALSE(hitbox->enabled());
    }
}

// A new step during a swing starts the swing over; switching the swing off closes the hitbox.
TEST_F(AttackSwingTest, ANewStepRestartsTheSwingAndDisablingClosesTheHitbox) {
    hub->InvokeAutoAttackEvent(1, {}, 1.f, false);
    Window(8);
    ASSERT_TRUE(hitbox->enabled());
    hub->InvokeAutoAttackEvent(2, {}, 1.f, false);
    EXPECT_FALSE(hitbox->enabled()) << "closed until the new swing's wind-up ends";
    Window(8);
    ASSERT_TRUE(hitbox->enabled());
    swing->SetEnabled(false);
    EXPECT_FALSE(hitbox->enabled());
    Window(30);
    EXPECT_FALSE(hitbox->enabled());
}

}  // namespace
}  // namespace Duskreach::Combat
