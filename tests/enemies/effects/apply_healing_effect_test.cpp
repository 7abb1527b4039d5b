/*
 * Checks that the healing effect picks one patient, the ally with the fewest hit points, and sizes
 * the heal by the healer's maximum health. Each test places allies, takes a baseline with Count,
 * starts the effect, then compares hit points, new sprite renderers and completion reports.
 */
#include "enemies/effects/apply_healing_effect.h"

#include "effect_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplyHealingEffect;

class HealingTest : public EffectFixture {
public:
    ApplyHealingEffect heal = [] {
        ApplyHealingEffect h;
        h.flatHeal = 5;
        h.healPercentage = 10.f;
        h.range = 5.f;
        h.healVfx = Engine::Sprite{.name = "HealGlow", .shape = Engine::Shape::Circle};
        return h;
    }();

    // A patient is found by a collider on its own object.
    FightingEntity Ally(Engine::Vec3 at, int hp) {
        FightingEntity a = Target(at, 100);
        a.object->AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f});
        world.RunPendingStarts();
        a.health->SetCurrentHp(hp);
        return a;
    }
    int renderersBefore = 0;
    // The baseline must be taken after all entities are placed and before StartEffect, because
    // Visuals reports only the difference from it.
    void Count() { renderersBefore = static_cast<int>(world.FindObjectsOfType<Engine::SpriteRenderer>().size()); }
    int Visuals() {
        return static_cast<int>(world.FindObjectsOfType<Engine::SpriteRenderer>().size()) - renderersBefore;
    }
};

TEST_F(HealingTest, HealsTheMostWoundedAllyByTheHealersShare) {
    Enemies::Enemy& healer = Spawn();
    healer.object().GetComponent<Combat::Health>()->SetMaxHealth(200);
    // The healer is filled to its new maximum, which leaves the allies at 80 and 60 as the only
    // wounded ones.
    healer.object().GetComponent<Combat::Health>()->SetCurrentHp(200);
    FightingEntity full = Ally({1.f, 0.f, 0.f}, 100);
    FightingEntity eighty = Ally({-1.f, 0.f, 0.f}, 80);
    FightingEntity sixty = Ally({0.f, 1.f, 0.f}, 60);
    Frames(1);
    Count();
    int reports = 0;
    heal.StartEffect(Data(healer), [&] { ++reports; });
    // The heal is the flat 5 plus 10 percent of the healer's 200, so 60 becomes 85. Taking the
    // share from the patient's maximum of 100 would give only 75.
    EXPECT_EQ(sixty.health->GetCurrentHp(), 60 + 5 + 20);
    EXPECT_EQ(eighty.health->GetCurrentHp(), 80);
    EXPECT_EQ(full.health->GetCurrentHp(), 100);
    EXPECT_EQ(Visuals(), 1);
    EXPECT_EQ(reports, 1);
}

TEST_F(HealingTest, WithEveryoneAtFullHealthNobodyIsHealedAndNoVisualAppears) {
    Enemies::Enemy& healer = Spawn();
    FightingEntity a = Ally({1.f, 0.f, 0.f}, 100);
    Frames(1);
    Count();
    int reports = 0;
    heal.StartEffect(Data(healer), [&] { ++reports; });
    EXPECT_EQ(a.health->GetCurrentHp(), 100);
    EXPECT_EQ(Visuals(), 0);
    // Completion is reported even when there is nobody to heal, so a caller waiting on it is not
    // left hanging.
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace Duskreach::Testing
