// DistortionField: which hits open it, whom it pushes and how hard, and the push sound held to a
// few a second.
#include "passives/blessings/distortion_field_passive.h"

#include "enemy_bodies.h"
#include "engine/physics/rigidbody.h"
#include "passives/blessings/distortion_field_component.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// The field grows from 0.2 to 3 within 0.1 s, so for nearly all of its one second it stands at
// full size and the tests need not follow the growth.
std::shared_ptr<DistortionFieldPassive> Grade() {
    auto p = std::make_shared<DistortionFieldPassive>();
    p->passiveName = "DistortionField";
    p->passiveID = "DistortionField-1";
    p->fieldDuration = 1.f;
    p->cooldown = 4.f;
    p->repelForce = 20.f;
    p->expansionDuration = 0.1f;
    p->startScale = 0.2f;
    p->endScale = 3.f;
    p->fadeDuration = 0.1f;
    return p;
}

// The members depend on their order: the rig has to exist before it can make the caster. The
// caster stands 20 units off, far outside a field of radius 3, so it is not pushed itself.
struct Field {
    Testing::PassiveRig f;
    Testing::EnemyStandIn& caster = f.Enemy({20.f, 0.f, 0.f});
    DistortionFieldComponent* field = nullptr;
    Field() {
        Grade()->ExecutePassiveAbility(*f.rig.object);
        field = f.rig.object->GetComponentsInChildren<DistortionFieldComponent>().front();
    }
    // Goes through the player's own health, so the component hears the hit as it would in play.
    // Without a caster the result carries a null pointer in the caster's place.
    void Hit(Combat::DamageType type, bool withCaster = true) {
        f.rig.character->health->TakeDamage(Combat::DamageResult(withCaster ? caster.entityStats.get() : nullptr, f.playerStats(), 1, type,
                                                                 false, false, false));
    }
};

TEST(DistortionFieldTest, DirectHitsWithACasterOpenItAndDamageOverTimeNeverDoes) {
    const std::pair<Combat::DamageType, bool> cases[] = {
        {Combat::DamageType::Physical, true}, {Combat::DamageType::Reagent, true}, {Combat::DamageType::Reaction, true},
        {Combat::DamageType::Magical, true},  {Combat::DamageType::Adaptive, true}, {Combat::DamageType::Poison, false},
        {Combat::DamageType::Bleed, false},   {Combat::DamageType::Decay, false},   {Combat::DamageType::Burn, false},
    };
    for (auto [type, opens] : cases) {
        // A new field for each type, since one left open or cooling down by the last hit would
        // spoil the next case.
        Field d;
        d.Hit(type);
        d.f.rig.Frames(1);
        EXPECT_EQ(d.field->open(), opens) << static_cast<int>(type);
    }
    Field none;
    none.Hit(Combat::DamageType::Physical, false);
    EXPECT_FALSE(none.field->open()) << "a hit without a caster";
}

TEST(DistortionFieldTest, PushesEveryEnemyButBossesAlikeWhateverTheirMassAndSoundsAFewTimesASecond) {
    Field d;
    auto& light = Testing::BodiedEnemy(d.f, {1.5f, 0.f, 0.f}, 1.f);
    auto& heavy = Testing::BodiedEnemy(d.f, {-1.5f, 0.f, 0.f}, 8.f);
    auto& boss = Testing::BodiedEnemy(d.f, {0.f, 1.5f, 0.f}, 1.f, true);
    std::vector<Testing::EnemyStandIn*> crowd;
    // All ten stand within the field's full radius. With the light and the heavy enemy that makes
    // the twelve pushed ones; the boss does not count.
    for (int i = 0; i < 10; ++i) crowd.push_back(&Testing::BodiedEnemy(d.f, {0.2f * static_cast<float>(i) - 1.f, -1.2f, 0.f}));
    d.Hit(Combat::DamageType::Physical);
    // Half the field's duration, so it is still open and pushing when the speeds are read.
    d.f.rig.Seconds(0.5f);
    const float vLight = light.object().GetComponent<Engine::Rigidbody>()->velocity().x;
    const float vHeavy = heavy.object().GetComponent<Engine::Rigidbody>()->velocity().x;
    EXPECT_GT(vLight, 0.5f) << "pushed away from the centre";
    // A plain force would give the heavy enemy an eighth of the light one's speed, so the push has
    // to allow for mass.
    EXPECT_NEAR(vHeavy, -vLight, 0.05f * vLight) << "the same acceleration for eight times the mass";
    EXPECT_NEAR(boss.object().GetComponent<Engine::Rigidbody>()->velocity().y, 0.f, 1e-4f) << "bosses hold their ground";
    // One sound for each push would make 12 x 25 = 300.
    EXPECT_LE(d.field->pushSounds(), 3) << "12 enemies pushed for 25 steps";
    EXPECT_GE(d.field->pushSounds(), 1);
}

TEST(DistortionFieldTest, AnEnemyAtTheCentreIsNotPushedAndTheFieldClosesAfterItsTime) {
    Field d;
    // With no offset from the centre there is no direction to push in. A division by that zero
    // length would give NaN, which the check below would fail as well.
    auto& centre = Testing::BodiedEnemy(d.f, {0.f, 0.f, 0.f});
    centre.object().SetParent(nullptr);
    d.Hit(Combat::DamageType::Physical);
    d.f.rig.Seconds(0.3f);
    const Engine::Vec2 v = centre.object().GetComponent<Engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x * v.x + v.y * v.y, 0.f, 1e-6f);
    // The growth ended at 0.1 s, so the radius equals endScale.
    EXPECT_NEAR(d.field->radius(), 3.f, 1e-3f);
    d.f.rig.Seconds(1.f);
    EXPECT_FALSE(d.field->open());
    EXPECT_GT(d.field->GetPassiveDisplayable(), 2.f);
    // 4.3 s after the hit the cooldown of 4 s is over. It therefore runs from the opening; counted
    // from the closing it would last until at least 5 s.
    d.f.rig.Seconds(3.f);
    EXPECT_LE(d.field->GetPassiveDisplayable(), 0.f) << "ready again: nothing to show";
}

}  // namespace
}  // namespace Duskreach::Passives
