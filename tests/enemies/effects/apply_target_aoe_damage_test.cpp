/*
 * Checks an area strike with a delay between its visual and its damage. The target is moved far
 * away during the delay and must be hurt all the same, and the visual object must be gone once the
 * strike is over.
 */
#include "enemies/effects/apply_target_aoe_damage.h"

#include "combat/health.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/settings.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Engine::Vec3;
using Testing::EnemyAttackFixture;

class ApplyTargetAoeDamageTest : public EnemyAttackFixture {
public:
    // Builds a target with 1000 hit points whose tagged feet collider lies on the layer that the
    // strike's mask selects.
    Testing::FightingEntity Standing(Vec3 at) {
        Testing::FightingEntity f = Testing::MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .name = "Standing"});
        f.object->SetPosition(at);
        Engine::Object& feet = world.CreateObject("Feet", f.object);
        feet.SetTag(std::string(Foundation::Settings::groundHitbox));
        feet.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
        feet.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        return f;
    }
};

// The strike lands on what stood in the area when its visual appeared; the visual made for it
// does not outlive it.
TEST_F(ApplyTargetAoeDamageTest, ADelayedStrikeHitsWhoStoodThereAtTheVisualAndItsVisualGoes) {
    Enemy& enemy = Spawn({}, {0.f, -10.f, 0.f});
    Testing::FightingEntity stood = Standing({2.f, 0.f, 0.f});
    world.Step(kFrame);
    auto strike = std::make_shared<ApplyTargetAoeDamage>();
    strike->range = 1.f;
    strike->initialDelay = 0.5f;
    strike->layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("GroundHitbox"));
    strike->damageParameters.baseDamage = 10.f;
    strike->damageParameters.multiplier = 1.f;
    int finished = 0;
    // The aimed point is the spot where the target stands now, well within the range of 1.
    strike->StartEffect(Activation(enemy.object(), stood.object, {2.f, 0.f, 0.f}), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_NE(world.Find("AreaStrike"), nullptr);
    // The new place is 6 units from the centre, so a search for targets made at the moment of
    // damage would find nobody there.
    stood.object->SetPosition({8.f, 0.f, 0.f});
    // 0.6 s takes the test past the 0.5 s delay, so both the damage and the removal of the visual
    // are due.
    Seconds(0.6f);
    EXPECT_LT(stood.health->GetCurrentHp(), 1000);
    EXPECT_EQ(world.Find("AreaStrike"), nullptr);
}

}  // namespace
}  // namespace Duskreach::Enemies::Effects
