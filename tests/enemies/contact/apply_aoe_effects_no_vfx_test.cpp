// The area hit without visuals keeps to the flattened ellipse of the floor and rolls its
// conditions on what it hits; the motion step moves only on a position motion.
#include "enemies/contact/apply_aoe_effects_no_vfx.h"

#include "abilities/ability_data.h"
#include "enemies/contact/add_motion_event.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "abilities/ability_factory.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/settings.h"
#include "enemies/enemy_fixture.h"

namespace Duskreach::Enemies::Contact {
namespace {

using Engine::Vec3;

// Every test here starts with one enemy at the origin whose brain is switched off, so it takes no
// action of its own and the only hits and motions are those the test starts. The enemy serves as
// the user of each effect.
class AreaHitTest : public Testing::EnemyFixture {
public:
    Enemy* enemy = nullptr;

    AreaHitTest() {
        enemy = &Spawn({}, {});
        Brain(*enemy).SetEnabled(false);
    }
    // A fighter with a small ground hurtbox at the point.
    Testing::FightingEntity Target(Vec3 at, const char* name, const char* layer = "GroundHitbox") {
        // With 1000 hit points a fighter survives the 50-point hits below, so health can be
        // compared before and after more than one hit.
        Testing::FightingEntity t = Testing::MakeFightingEntity(world, {.table = &playerTable, .hitPoints = 1000, .name = name});
        Engine::Object& ground = world.CreateObject("GroundHitbox", t.object);
        ground.SetTag(std::string(Foundation::Settings::groundHitbox));
        // Area hits choose their victims by layer, so this argument decides whether a mask can see
        // the fighter at all.
        ground.SetLayer(Engine::LayerMask::NameToLayer(layer));
        // The radius is tiny so that the distance to the fighter's centre decides a hit. A wide
        // hurtbox would reach into the area from outside and blur the edge being tested.
        ground.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.05f, .isTrigger = true});
        t.object->SetPosition(at);
        return t;
    }
};

TEST_F(AreaHitTest, TheEllipseKeepsAHitToTheSideAndDropsOneAsFarAbove) {
    const Vec3 center{10.f, 10.f, 0.f};
    // Both fighters stand 1.8 from the centre, inside the radius of 2, so a plain circle catches
    // both. Only a shape with less reach upward than sideways can tell them apart.
    Testing::FightingEntity side = Target(center + Vec3{1.8f, 0.f, 0.f}, "Side");
    Testing::FightingEntity above = Target(center + Vec3{0.f, 1.8f, 0.f}, "Above");
    Frames(1);
    // The second pass hits fighters the first may already have hurt, which is why health is read
    // again in each pass instead of being compared with 1000.
    for (bool ellipse : {true, false}) {
        ApplyAoeEffectsNoVfx hit;
        hit.dealDamage = true;
        hit.damageParameters = {.baseDamage = 50.f, .multiplier = 1.f};
        hit.radius = 2.f;
        hit.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("GroundHitbox"));
        hit.ellipseCast = ellipse;
        const int sideBefore = side.health->GetCurrentHp();
        const int aboveBefore = above.health->GetCurrentHp();
        int calls = 0;
        hit.StartEffect(std::make_shared<Abilities::AbilityData>(&enemy->object(), center), [&] { ++calls; });
        // The callback has run by the time StartEffect returns, and only once although several
        // bodies may be hit.
        EXPECT_EQ(calls, 1);
        EXPECT_LT(side.health->GetCurrentHp(), sideBefore) << "ellipse " << ellipse;
        // With the ellipse the fighter above must keep its health, and with the circle it must
        // lose some, so one comparison with !ellipse covers both passes.
        EXPECT_EQ(above.health->GetCurrentHp() < aboveBefore, !ellipse) << "ellipse " << ellipse;
    }
}

TEST_F(AreaHitTest, ConditionsAreRolledOnTheHitBodysHub) {
    const Vec3 center{10.f, 10.f, 0.f};
    Testing::FightingEntity t = Target(center + Vec3{0.5f, 0.f, 0.f}, "Near");
    Frames(1);
    int stuns = 0;
    Engine::Connection c = t.events->OnConditionApplied.Subscribe(
        [&](Combat::ConditionType type, float, float, Vec3, Combat::EntityStats*) { stuns += type == Combat::ConditionType::Stun; });
    ApplyAoeEffectsNoVfx hit;
    // A chance of 100 takes luck out of the roll. Damage is left unset, so the health check at the
    // end shows that conditions do not depend on it.
    hit.conditionParameters = Combat::ConditionParameters{.canStun = true, .stunDuration = 1.f, .stunChance = 100.f};
    hit.radius = 1.f;
    hit.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("GroundHitbox"));
    hit.StartEffect(std::make_shared<Abilities::AbilityData>(&enemy->object(), center), nullptr);
    EXPECT_EQ(stuns, 1);
    const int hp = t.health->GetCurrentHp();
    EXPECT_EQ(hp, 1000) << "no damage without dealDamage";
}

// The wisp's nova slows the player, whose ground hurtbox is on the player's hitbox layer, and
// leaves the wisp's allies alone.
TEST_F(AreaHitTest, TheShippedFrostNovaSlowsThePlayerAndSparesAllies) {
    // The kinds must be registered before the ability is loaded, since its data names effects that
    // the enemies add.
    Effects::RegisterEnemyEffectKinds();
    std::shared_ptr<const Abilities::Ability> nova = Abilities::LoadAbility("Abilities/Enemies/FrostNova");
    ASSERT_NE(nova, nullptr);
    // The area hit is expected as the last effect of the ability. The cast guards that order, and
    // the test stops here if the data changes it.
    const auto* hit = dynamic_cast<const ApplyAoeEffectsNoVfx*>(nova->GetAbilityEffects().back().get());
    ASSERT_NE(hit, nullptr);
    const Vec3 center = enemy->object().position();
    // Hero and ally stand equally far from the centre on opposite sides and are built alike. Only
    // the layer of their hurtboxes differs, so the mask in the data alone decides who is slowed.
    Testing::FightingEntity hero = Target(center + Vec3{0.5f, 0.f, 0.f}, "Hero", "PlayerHitbox");
    Testing::FightingEntity ally = Target(center + Vec3{-0.5f, 0.f, 0.f}, "Ally");
    Frames(1);
    std::vector<float> heroSlows, allySlows;
    // The returned handler keeps a reference to the vector it is given, so both vectors are
    // declared before the connections and outlive them.
    auto record = [](std::vector<float>& into) {
        return [&into](Combat::ConditionType type, float, float value, Vec3, Combat::EntityStats*) {
            if (type == Combat::ConditionType::Slow) into.push_back(value);
        };
    };
    Engine::Connection a = hero.events->OnConditionApplied.Subscribe(record(heroSlows));
    Engine::Connection b = ally.events->OnConditionApplied.Subscribe(record(allySlows));
    const int allyHp = ally.health->GetCurrentHp();
    nova->GetAbilityEffects().back()->StartEffect(std::make_shared<Abilities::AbilityData>(&enemy->object(), center), nullptr);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(heroSlows.size(), 1u);
    EXPECT_LT(heroSlows[0], 0.f) << "a slow lowers the speed";
    EXPECT_TRUE(allySlows.empty());
    EXPECT_EQ(ally.health->GetCurrentHp(), allyHp);
}

TEST_F(AreaHitTest, OnlyAPositionMotionSendsTheEnemyTowardItsChaseGoal) {
    struct Row {
        MotionEventEnum event;
        int raised;
    };
    // Three of the four motions must raise nothing. The counter, goal and speed are fresh for each
    // row, so one row cannot hide a stray event of another.
    for (const Row& row : {Row{MotionEventEnum::OnIdle, 0}, Row{MotionEventEnum::OnVelocityMotion, 0},
                           Row{MotionEventEnum::OnPositionMotion, 1}, Row{MotionEventEnum::OnPositionReached, 0}}) {
        int raised = 0;
        Vec3 goal{};
        float speed = 0.f;
        Engine::Connection c = enemy->motionEvents->OnPositionMotion.Subscribe([&](Vec3 to, Vec3, float s) {
            ++raised;
            goal = to;
            speed = s;
        });
        AddMotionEvent step;
        step.motionEvent = row.event;
        int calls = 0;
        step.StartEffect(std::make_shared<Abilities::AbilityData>(&enemy->object()), [&] { ++calls; });
        // The step completes even for a motion that raises no event, otherwise an ability waiting
        // on it would not go on.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(raised, row.raised) << static_cast<int>(row.event);
        if (raised) {
            // The chase goal is a point beside the player.
            EXPECT_LT((goal - player.object->position()).Magnitude(), 2.f);
            EXPECT_FLOAT_EQ(speed, 1.f);
        }
    }
}

}  // namespace
}  // namespace Duskreach::Enemies::Contact
