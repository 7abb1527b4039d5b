/*
 * Checks a character's basic attack chain from input to hit: choosing the step, aiming, arming a
 * swing or firing a shot, and what damage events and upgrades do to it. The fixture builds a
 * player with three steps, which a test may alter until it calls Initialize(). After that
 * StartAttack() holds the input, frames let an action begin, and the animation calls complete it
 * or release its shot. Enemies, props and a shot pool are added on demand, and outcomes are read
 * from recorded attack events, the shot double or the entity's own state.
 */
#include "combat/combat_entity.h"

#include "combat/fireable.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "foundation/shared/damage_result.h"
#include "combat/element_handler.h"
#include "combat/motion_events.h"
#include "engine/assets/assets.h"
#include "engine/physics/rigidbody.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"
#include "support/enemy_body.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// A pooled shot that records how it was fired.
class ShotDouble : public Engine::Component, public Abilities::IFireable {
public:
    // Shared by all shots and all tests, so SetUp() empties it. The pointers refer to objects in
    // the world of the test that fired them.
    static inline std::vector<ShotDouble*> fired;
    const Abilities::ProjectileData* data = nullptr;
    Engine::Vec3 direction{};
    Engine::Object* target = nullptr;
    Player::SkillAction action = Player::SkillAction::None;
    float stunChance = -1.f;  // of the conditions it was fired with; -1 without
    void InitialiseProjectile(const Abilities::ProjectileData* d, Engine::Object*, Engine::Object* t, Engine::Vec3 dir,
                              const std::shared_ptr<const ConditionParameters>& c, Player::SkillAction a, Player::PassiveCategory,
                              const Element*) override {
        data = d;
        // Copies the number at the moment of firing, so a later change to the conditions cannot
        // alter what was recorded.
        stunChance = c ? c->stunChance : -1.f;
        direction = dir;
        target = t;
        action = a;
        fired.push_back(this);
    }
    Engine::Object* GetGameObject() override { return &object(); }
};

class CombatEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        ShotDouble::fired.clear();
        Engine::Object& o = *player.object;
        o.AddComponent<MotionEvents>();
        // Without drag, the speed an impulse gives is still there when a test reads it.
        o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.linearDrag = 0.f});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f});
        o.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        combat = &o.AddComponent<CombatEntity>();
        combat->autoTargetsLayers = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
        // Both lists gain one entry per attack begun, which makes them the record of step order
        // and aim.
        listening += player.events->OnAutoAttack.Subscribe([this](int counter, Engine::Vec3 direction, float, bool) {
            counters.push_back(counter);
            directions.push_back(direction);
        });
        // The base damages are 10, 20 and 30 at multiplier 1, so a damage value reveals its step.
        // The third step alone counts as the last of the combo.
        for (int i = 1; i <= 3; ++i) {
            ComboDataSO step;
            step.comboIndex = i;
            step.damageParameters.baseDamage = 10.f * static_cast<float>(i);
            step.damageParameters.multiplier = 1.f;
            step.actionType = i == 3 ? Player::SkillAction::LastComboAttack : Player::SkillAction::NormalAttack;
            steps.push_back(step);
        }
    }
    void TearDown() override {
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::Prefabs::Unregister("ShotDoubleTemplate");
        Engine::Assets::Reset();
    }
    void Initialize() {
        std::vector<const ComboDataSO*> pointers;
        for (const ComboDataSO& s : steps) pointers.push_back(&s);
        // The three numbers are the pause that restarts the chain (1 s), the reach of a melee step
        // (3 units) and the time after which an action ends without a signal (1.25 s).
        combat->InitializeCombatEntity(pointers, 1.f, 3.f, 1.25f);
        world.Step(0.02f);
    }
    FightingEntity& Body(Engine::Vec2 at, bool enemy) {
        // Props share the enemies' layer, so the target search finds both and has to rank them.
        // The std::list keeps references returned earlier valid as more bodies are added.
        bodies.push_back(MakeFightingEntity(world, {.table = &table, .name = enemy ? "Enemy" : "Prop"}));
        Testing::AddEnemyBody(bodies.back(), kit, {.position = at, .enemy = enemy, .layer = "Enemy"});
        return bodies.back();
    }
    void ShotPool() {
        // The component type, the prefab and the asset are registered before the pool needs them,
        // and the pool's row is set before the step that starts the manager.
        Engine::ComponentTypes::Register<ShotDouble>("ShotDouble");
        Foundation::Prefabs::Register("ShotDoubleTemplate", [](Engine::Object& root, const Engine::Asset&) { root.AddComponent<ShotDouble>(); });
        Engine::Asset a;
        a.type = "ShotDoubleTemplate";
        a.address = "Shots/Test";
        Engine::Assets::Register(a);
        auto& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        Foundation::PoolManager::Pool row;
        row.poolAddress = "Shots/Test";
        row.poolSize = 4;
        row.componentType = "ShotDouble";
        row.preloadPrefab = true;
        pools.poolArray = {row};
        world.Step(0.02f);
    }
    void Frames(int n) { world.StepFrames(n, 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    // Declared before the player, which is built with a pointer to it. The LIFESTEAL of 10 and
    // SPELL_VAMP of 20 act as percentages.
    EntityStatsProgressionSO table =
        Testing::MakeLevelTable({{Stats::ATK, {40}}, {Stats::LIFESTEAL, {10}}, {Stats::SPELL_VAMP, {20}}, {Stats::XP_LVLUP, {100}}});
    FightingEntity player = MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::list<FightingEntity> bodies;
    std::vector<ComboDataSO> steps;
    CombatEntity* combat = nullptr;
    std::vector<int> counters;
    std::vector<Engine::Vec3> directions;
    Engine::Connections listening;
};

TEST_F(CombatEntityTest, HoldingTheInputRunsTheStepsInTurnEachAfterThePreviousCompleted) {
    Initialize();
    combat->StartAttack();
    // The frames begin one action, and its completion lets the held input begin the next in a
    // later frame. Six rounds give six entries, with step 3 followed by step 1.
    for (int i = 0; i < 6; ++i) {
        Frames(3);
        EXPECT_TRUE(combat->InAction());
        combat->AnimEvent_ActionComplete();
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(CombatEntityTest, APauseOfTheResetTimeRestartsTheChainAndAShorterOneContinuesIt) {
    Initialize();
    combat->StartAttack();
    Frames(1);
    // The input is released before the action completes, so no further step begins during the
    // pause. The first pause is 25 × 0.02 = 0.5 s and step 2 follows. The second is 50 × 0.02 = 1
    // s, which already meets the reset time, so step 1 returns.
    combat->StopAttack();
    combat->AnimEvent_ActionComplete();
    Frames(25);  // half a second
    combat->StartAttack();
    Frames(1);
    combat->StopAttack();
    combat->AnimEvent_ActionComplete();
    Frames(50);  // a full second
    combat->StartAttack();
    Frames(1);
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 1}));
}

TEST_F(CombatEntityTest, TheActionEndsByItselfWhenTheAnimationNeverSignals) {
    Initialize();
    combat->StartAttack();
    Frames(1);
    // 61 frames make 1.22 s, just under the limit, and five more make 1.32 s. The input is still
    // held, so the end of the first action shows as step 2 beginning.
    Frames(60);
    EXPECT_EQ(counters, (std::vector<int>{1})) << "1.25 s not yet over";
    Frames(5);
    EXPECT_EQ(counters, (std::vector<int>{1, 2}));
}

TEST_F(CombatEntityTest, RangedStepsSearchTheirProjectileRangeAndEnemiesComeBeforeProps) {
    steps[0].rangedCombo = true;
    steps[0].projectileRange = 8.f;
    Initialize();
    FightingEntity& farEnemy = Body({6.f, 0.f}, true);
    Body({0.f, 2.f}, false);
    world.Step(0.02f);
    combat->StartAttack();
    Frames(1);
    ASSERT_EQ(directions.size(), 1u);
    // The direction is the full offset from the player at the origin, not a unit vector, so its
    // length tells which body was picked.
    EXPECT_FLOAT_EQ(directions[0].x, 6.f) << "the enemy 6 away, not the prop 2 away";
    EXPECT_EQ(combat->GetEnemiesInRange().size(), 1u);
    (void)farEnemy;
    combat->AnimEvent_ActionComplete();
    Frames(1);
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_FLOAT_EQ(directions[1].y, 2.f) << "a melee step reaches 3: the prop is all there is";
}

TEST_F(CombatEntityTest, AShotFarOffTheFacingFliesAlongTheFacingWithTheCharactersOwnProjectileData) {
    ShotPool();
    // Its base damage stays 0, so the 10 found on the fired shot must have come from the step.
    auto projectile = std::make_shared<Abilities::ProjectileData>();
    projectile->projectileKeys = {"Shots/Test"};
    steps[0].rangedCombo = true;
    steps[0].projectileRange = 8.f;
    steps[0].projectile = projectile;
    Initialize();
    Body({5.f, 0.f}, true);
    world.Step(0.02f);
    combat->StartAttack();
    Frames(1);
    combat->StopAttack();
    // Sent after the attack began, yet the shot still pierces: the event changes the character's
    // own copy of the projectile data, from which the shot is fired.
    Foundation::GameStaticEvents::InvokeGameEvent(CombatEntity::kPiercingProjectiles);
    // The animation turned the character 60 degrees away before the shot left.
    combat->currentFacing = {0.5f, 0.8660254f};
    // The enemy lies along (1, 0), 60 degrees off the facing, so the recorded direction shows that
    // the shot followed the facing and not the target.
    combat->AnimEvent_PerformRangedAttack();
    ASSERT_EQ(ShotDouble::fired.size(), 1u);
    const ShotDouble& shot = *ShotDouble::fired[0];
    EXPECT_NEAR(shot.direction.x, 0.5f, 1e-4f);
    EXPECT_NEAR(shot.direction.y, 0.8660254f, 1e-4f);
    EXPECT_EQ(shot.action, Player::SkillAction::NormalAttack);
    ASSERT_NE(shot.data, nullptr);
    EXPECT_NE(shot.data, projectile.get());
    EXPECT_FLOAT_EQ(shot.data->GetDamageParameters().baseDamage, 10.f);
    EXPECT_TRUE(shot.data->piercing);
    EXPECT_FALSE(projectile->piercing) << "the designer projectile is never changed";
    EXPECT_FLOAT_EQ(projectile->damageParameters.baseDamage, 0.f);
}

TEST_F(CombatEntityTest, LifeStealFromBasicHitsSpellVampFromSkillsAndNothingFromD) {
    Initialize();
    std::vector<int> stolen;
    Engine::Connections listening;
    listening += player.events->OnLifeSteal.Subscribe([&](int amount, float, Player::PassiveCategory) { stolen.push_back(amount); });
    FightingEntity& enemy = Body({9.f, 9.f}, true);
    auto* e = enemy.object->GetComponent<Enemies::Enemy>();
    // 34 damage at 10 percent is 3.4, reported as 3; at 20 percent it is 6.8, reported as 7, so
    // amounts are rounded to the nearest. The third hit adds no entry.
    DamageResult hit(player.stats, enemy.stats, 34, DamageType::Physical, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(e, hit, ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::NormalAttack);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(e, hit, ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::A);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(e, hit, ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::D);
    EXPECT_EQ(stolen, (std::vector<int>{3, 7}));
}

TEST_F(CombatEntityTest, TheStatSheetForgetsItsShootingSideWhenTheCombatEntityGoes) {
    FightingEntity& enemy = Body({9.f, 9.f}, true);
    // Adding the component also enters it in the stat sheet as the ranged side. Its destruction
    // must clear that entry, because the element handler would otherwise hand out a pointer to a
    // freed object.
    auto& shooter = enemy.object->AddComponent<CombatEntity>();
    const ElementHandler& elements = *enemy.object->GetComponent<ElementHandler>();
    EXPECT_EQ(elements.RangedEntity(), static_cast<IRangedEntity*>(&shooter));
    world.Destroy(shooter);
    Frames(1);
    EXPECT_FALSE(enemy.stats->RangedEntity);
    EXPECT_EQ(elements.RangedEntity(), nullptr) << "visuals go to the body, not to a freed aim point";
}

TEST_F(CombatEntityTest, AnInfusionWithoutDurationEndsHalfASecondAfterABasicHit) {
    Initialize();
    int resets = 0;
    Engine::Connections listening;
    listening += player.characterEvents->OnResetElementInfusion.Subscribe([&] { ++resets; });
    // A duration of 0 sets no time limit, so 100 frames, or 2 s, pass without an end. The later
    // hit starts the countdown, which is still running after 20 frames (0.4 s) and over after 26
    // (0.52 s).
    player.characterEvents->InvokeElementInfusedEvent(kit.Get(ElementType::Ignis), 0.f);
    Frames(100);
    EXPECT_EQ(combat->InfusedElement(), kit.Get(ElementType::Ignis));
    FightingEntity& enemy = Body({9.f, 9.f}, true);
    DamageResult hit(player.stats, enemy.stats, 10, DamageType::Physical, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy.object->GetComponent<Enemies::Enemy>(), hit, ReactionType::None,
                                                          Player::PassiveCategory::None, Player::SkillAction::LastComboAttack);
    Frames(20);
    EXPECT_EQ(combat->InfusedElement(), kit.Get(ElementType::Ignis));
    Frames(6);
    EXPECT_EQ(combat->InfusedElement(), nullptr);
    EXPECT_EQ(resets, 1);
}

TEST_F(CombatEntityTest, AnUpgradeAndItsDowngradeRestoreTheNumbersButKeepTheNewProjectile) {
    Initialize();
    auto better = std::make_shared<Abilities::ProjectileData>();
    ComboDataSO upgrade;
    upgrade.comboIndex = 2;
    upgrade.damageParameters.baseDamage = 5.f;
    upgrade.damageParameters.multiplier = 0.25f;
    upgrade.damageParameters.damageVariance = 0.5f;
    upgrade.projectileRange = 2.f;
    upgrade.projectile = better;
    // No step has index 7, so this entry is ignored and the map keeps its three steps.
    ComboDataSO missing = upgrade;
    missing.comboIndex = 7;
    player.characterEvents->InvokeBasicAttackUpgradedEvent({&upgrade, &missing});
    // The reference is read again after the downgrade. Base damage goes from 20 to 20 + 5 = 25 and
    // back, and the multiplier from 1 to 1.25 and back. The projectile is replaced and not added
    // up, so the downgrade has nothing to subtract from it.
    const ComboDataSO& step = combat->GetComboData().at(2);
    EXPECT_FLOAT_EQ(step.damageParameters.baseDamage, 25.f);
    EXPECT_FLOAT_EQ(step.damageParameters.damageVariance, 0.f) << "variance is not upgraded";
    player.characterEvents->InvokeBasicAttackDowngradedEvent({&upgrade});
    EXPECT_FLOAT_EQ(step.damageParameters.baseDamage, 20.f);
    EXPECT_FLOAT_EQ(step.damageParameters.multiplier, 1.f);
    EXPECT_FLOAT_EQ(step.projectileRange, 0.f);
    EXPECT_EQ(step.projectile, better);
    EXPECT_EQ(combat->GetComboData().size(), 3u);
    EXPECT_FLOAT_EQ(steps[1].damageParameters.baseDamage, 20.f) << "the class's own steps are untouched";
}

TEST_F(CombatEntityTest, NoImpulseStillTurnsTheCharacterWithoutMovingIt) {
    steps[0].attackMotionImpulse = 0.f;
    steps[1].attackMotionImpulse = 3.f;
    Initialize();
    int turns = 0;
    Engine::Connections listening;
    listening += player.object->GetComponent<MotionEvents>()->OnVelocityMotion.Subscribe([&](Engine::Vec2, float) { ++turns; });
    auto* body = player.object->GetComponent<Engine::Rigidbody>();
    combat->StartAttack();
    Frames(1);
    // The turn goes out as a motion event even with an impulse of 0, so the listener counts it
    // while the body stays at rest.
    EXPECT_EQ(turns, 1);
    EXPECT_NEAR(body->velocity().Magnitude(), 0.f, 1e-3f);
    EXPECT_TRUE(combat->InAction()) << "starting the action overrides the turn's completion";
    combat->AnimEvent_ActionComplete();
    Frames(1);
    EXPECT_EQ(turns, 2);
    EXPECT_NEAR(body->velocity().Magnitude(), 3.f, 0.1f) << "an impulse of 3 on a body of mass 1";
}

// Each upgrade with conditions makes the step a new merged bundle; the swing armed before and
// the shot waiting for its animation must still hold the bundle they were given.
TEST_F(CombatEntityTest, ASecondConditionUpgradeLeavesTheArmedHitboxAndTheWaitingShotTheirBundles) {
    // The flag is set inside the template, so the component has it from its creation. As a child
    // of the player, the sword is armed by the player's attacks.
    Engine::ObjectTemplate recipe{"Sword", [](Engine::Object& root) { root.AddComponent<DamageSource>().respondToCombatEvents = true; }};
    DamageSource* sword = world.Instantiate(recipe, player.object).GetComponent<DamageSource>();
    auto stun = std::make_shared<ConditionParameters>();
    stun->canStun = true;
    stun->stunChance = 20.f;
    // Both steps and both upgrades share this one object. Merging must make a new bundle of 20 +
    // 20 = 40 for each step; adding in place would change the shared 20 and upset the sum of the
    // other step.
    steps[0].conditionParameters = stun;
    steps[1].conditionParameters = stun;
    steps[1].rangedCombo = true;
    auto projectile = std::make_shared<Abilities::ProjectileData>();
    projectile->projectileKeys = {"Shots/Test"};
    steps[1].projectile = projectile;
    ShotPool();
    Initialize();
    ComboDataSO first;
    first.comboIndex = 1;
    first.conditionParameters = stun;
    ComboDataSO second = first;
    second.comboIndex = 2;
    player.characterEvents->InvokeBasicAttackUpgradedEvent({&first, &second});

    combat->StartAttack();
    Frames(1);
    ASSERT_NE(sword->conditionParameters(), nullptr);
    EXPECT_FLOAT_EQ(sword->conditionParameters()->stunChance, 40.f);
    // Step 1 now holds a new bundle of 40 + 20 = 60, which is meant for its later swings.
    player.characterEvents->InvokeBasicAttackUpgradedEvent({&first});
    EXPECT_FLOAT_EQ(combat->GetComboData().at(1).conditionParameters->stunChance, 60.f);
    EXPECT_FLOAT_EQ(sword->conditionParameters()->stunChance, 40.f) << "the armed swing keeps its bundle";

    combat->AnimEvent_ActionComplete();
    // Step 2 begins here and its shot waits for the animation with the bundle of 40. Releasing the
    // input keeps step 3 from following. The upgrade then raises the step to 60, but the shot must
    // still leave with what it took at the start.
    Frames(1);
    combat->StopAttack();
    player.characterEvents->InvokeBasicAttackUpgradedEvent({&second});
    combat->AnimEvent_PerformRangedAttack();
    ASSERT_EQ(ShotDouble::fired.size(), 1u);
    EXPECT_FLOAT_EQ(ShotDouble::fired[0]->stunChance, 40.f) << "the shot leaves with the bundle of its step";
}

}  // namespace
}  // namespace Duskreach::Combat
