/*
 * Checks how a DamageSource turns contact into damage and what it reports. Enemies and a hitbox
 * are placed to overlap in a small world, the hitbox is armed with damage data, and one fixed step
 * lets physics deliver the contact; static calls deal damage without any step. Results are read
 * from the game-wide events gathered by the fixture, the hubs and health of the entities, and the
 * chain stacks. The cases cover single and area targeting, reactions, conditions, tags, and a
 * hitbox fed through its entity's hub.
 */
#include "combat/damage_source.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "foundation/shared/damage_result.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "foundation/shared/game_static_events.h"
#include "dungeon/biome_manager.h"
#include "support/enemy_body.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// One OnEnemyDamaged report flattened to the values tests compare. The enemy is a raw pointer
// taken from the handle during the event, good for identity checks while the enemy exists.
struct EnemyHit {
    Enemies::Enemy* enemy;
    int amount;
    DamageType type;
    ReactionType reaction;
    Player::PassiveCategory category;
    Player::SkillAction action;
};

// The player stands at x = -5, clear of hitboxes placed around the origin, and two lists gather
// what the static events report in the order it arrives. Managers are kept as pointers because
// tests read the chain stacks and set biome affinities on them.
class DamageSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        chains = &world.CreateObject("Chains").AddComponent<ActionChainManager>();
        biomes = &world.CreateObject("Biomes").AddComponent<Dungeon::BiomeManager>();
        Testing::AddEnemyBody(player, kit, {.position = {-5.f, 0.f}, .enemy = false, .layer = "Player"});
        listening += GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy> e, const DamageResult& r, ReactionType t,
                   Player::PassiveCategory c, Player::SkillAction a) {
                enemyHits.push_back({e.get(), r.damageAmount, r.damageType, t, c, a});
            });
        listening += GameStaticEvents::OnPointsScored.Subscribe([this](int p) { points.push_back(p); });
    }
    void TearDown() override {
        listening.Clear();
        ActionChainManager::InitializeOnLoad();
        Dungeon::BiomeManager::InitializeOnLoad();
    }

    // An enemy whose hits are exactly `hp` x share: the formula's own hit is 0 with multiplier 0.
    FightingEntity& Enemy(Engine::Vec2 at, float hpStat = 1000.f) {
        // Tables and enemies live in lists because both are referred to by address and the lists
        // grow during a test. The stat HP is the base for the share, while the 100000 hit points
        // keep the target far from death: a 10 percent share of the default 1000 takes 100.
        tables.push_back(Testing::MakeLevelTable({{Stats::HP, {hpStat}}, {Stats::DEF, {10}}}));
        enemies.push_back(MakeFightingEntity(world, {.table = &tables.back(), .hitPoints = 100000, .name = "Enemy"}));
        Testing::AddEnemyBody(enemies.back(), kit, {.position = at});
        return enemies.back();
    }
    DamageSource& Hitbox(Engine::Vec2 at, FightingEntity& owner) {
        Engine::Object& o = world.CreateObject("Hitbox", owner.object);
        o.SetPosition(at);
        o.SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
        o.SetTag("DamageCollider");
        o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        return o.AddComponent<DamageSource>();
    }
    static DamageParameters Share(float percent) {
        DamageParameters p;
        p.instanceHpPercentDamage = percent;
        return p;
    }
    void Step() { world.Step(Engine::Clock::kFixedDeltaTime); }

    Engine::World world;
    Testing::ElementKit kit;
    ActionChainManager* chains = nullptr;
    Dungeon::BiomeManager* biomes = nullptr;
    EntityStatsProgressionSO playerTable =
        Testing::MakeLevelTable({{Stats::ATK, {100}}, {Stats::PHYS_DMG_BONUS, {15}}, {Stats::MAG, {10}}});
    FightingEntity player = MakeFightingEntity(world, {.table = &playerTable, .playerTag = true, .name = "Player"});
    std::list<EntityStatsProgressionSO> tables;
    std::list<FightingEntity> enemies;
    std::vector<EnemyHit> enemyHits;
    std::vector<int> points;
    Engine::Connections listening;
};

// Both enemies overlap the circle of radius 1, yet a single-target hitbox (last argument false)
// spends itself on the first contact. Calling SetDamageData again arms it for one more target.
TEST_F(DamageSourceTest, ASingleTargetHitboxTouchingTwoEnemiesDamagesOnlyTheFirstUntilRearmed) {
    FightingEntity& first = Enemy({0.f, 0.f});
    FightingEntity& second = Enemy({0.3f, 0.f});
    DamageSource& hitbox = Hitbox({0.1f, 0.f}, player);
    hitbox.SetDamageData(player.stats, Share(10.f), false);
    Step();
    ASSERT_EQ(enemyHits.size(), 1u);
    EXPECT_EQ(enemyHits[0].enemy, first.object->GetComponent<Enemies::Enemy>());
    EXPECT_TRUE(hitbox.isColliding());
    EXPECT_EQ(second.health->GetCurrentHp(), 100000);

    FightingEntity& third = Enemy({6.f, 0.f});
    hitbox.SetDamageData(player.stats, Share(10.f), false);
    hitbox.object().SetPosition({6.f, 0.f});
    Step();
    ASSERT_EQ(enemyHits.size(), 2u);
    EXPECT_EQ(enemyHits[1].enemy, third.object->GetComponent<Enemies::Enemy>());
}

// Listeners may keep the handle and the DamageResult after the event. Destroying the enemy and
// stepping once must empty both references to it, while the caster, still in the world, stays
// readable.
TEST_F(DamageSourceTest, AHitKeptPastItsFrameFindsItsDestroyedEnemyAndTargetGone) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    Engine::Handle<Enemies::Enemy> keptEnemy;
    DamageResult keptHit;
    Engine::Connection keeping = GameStaticEvents::OnEnemyDamaged.Subscribe(
        [&](Engine::Handle<Enemies::Enemy> e, const DamageResult& r, ReactionType, Player::PassiveCategory,
            Player::SkillAction) {
            keptEnemy = e;
            keptHit = r;
        });
    DamageSource& hitbox = Hitbox({0.1f, 0.f}, player);
    hitbox.SetDamageData(player.stats, Share(10.f), false);
    Step();
    ASSERT_EQ(keptEnemy.get(), enemy.object->GetComponent<Enemies::Enemy>());
    EXPECT_EQ(keptHit.target, enemy.stats);

    world.Destroy(*enemy.object);
    Step();
    EXPECT_FALSE(keptEnemy);
    EXPECT_FALSE(keptHit.target);
    EXPECT_EQ(keptHit.caster, player.stats) << "the caster is still there";
}

// An area hitbox (last argument true) reports one hit for each enemy it touches. Shares of 10
// percent give 125 and 135, and the score is a tenth of that: 12.5 becomes 12 and 13.5 becomes 14.
// Rounding halves up would give 13 for the first, so the pair tells the two rules apart.
TEST_F(DamageSourceTest, AnAreaHitboxHitsEveryEnemyAndScoresTheRoundedTenth) {
    Enemy({0.f, 0.f}, 1250.f);
    Enemy({0.3f, 0.f}, 1350.f);
    std::vector<ReactionType> feedback;
    Engine::Connections listening;
    for (FightingEntity& e : enemies) listening += e.events->OnReactionFeedback.Subscribe([&](ReactionType t) { feedback.push_back(t); });
    DamageSource& hitbox = Hitbox({0.1f, 0.f}, player);
    hitbox.SetDamageData(player.stats, Share(10.f), true);
    hitbox.SetSkillAction(Player::SkillAction::NormalAttack);
    Step();
    ASSERT_EQ(enemyHits.size(), 2u);
    EXPECT_EQ(enemyHits[0].amount, 125);
    EXPECT_EQ(enemyHits[1].amount, 135);
    EXPECT_EQ(points, (std::vector<int>{12, 14})) << "12.5 and 13.5 round to even";
    EXPECT_EQ(enemyHits[0].action, Player::SkillAction::NormalAttack);
    EXPECT_EQ(feedback, (std::vector<ReactionType>{ReactionType::None, ReactionType::None}));
    EXPECT_EQ(chains->GetActionChainStacks(), 2);
}

// The hitbox covers both the player and the enemy that owns it. The player loses hit points, but
// the enemy reports, points and chain stacks stay empty, so the owner is not reported as struck by
// its own swing either.
TEST_F(DamageSourceTest, AnEnemysHitboxOnThePlayerReportsNothingGameWide) {
    FightingEntity& enemy = Enemy({-5.f, 0.f});
    Engine::Object& playerBody = *player.object;
    playerBody.GetComponent<Engine::CircleCollider>()->SetTrigger(true);
    DamageSource& hitbox = Hitbox({-5.f, 0.f}, enemy);
    DamageParameters p;
    p.baseDamage = 10.f;
    p.multiplier = 1.f;
    hitbox.SetDamageData(enemy.stats, p, true);
    Step();
    EXPECT_LT(player.health->GetCurrentHp(), 100);
    EXPECT_TRUE(enemyHits.empty());
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(chains->GetActionChainStacks(), 0);
}

TEST_F(DamageSourceTest, AReagentReactionTurnsThePlayersPhysicalHitIntoReagentDamage) {
    Reaction& vaporize = kit.ReactionOf(ElementType::Ignis, ElementType::Aqua);
    vaporize.reactionDamage.damageType = DamageType::Reagent;
    vaporize.reactionDamage.instanceReagentDamageBonus = 30.f;
    biomes->biomeAffinitiesDictionary[biomes->currentBiome][ReactionType::Vaporize] = 20.f;
    tables.push_back(Testing::MakeLevelTable({{Stats::PHYS_DMG_REDUCTION, {5}}}));

    DamageParameters swing;
    swing.damageType = DamageType::Physical;
    swing.instancePhysicalDamageBonus = 2.f;
    FightingEntity bare = MakeFightingEntity(world, {.table = &tables.back()});
    const DamageParameters converted = DamageSource::HandleParameters(swing, &vaporize, player.stats, bare.stats, true);
    EXPECT_EQ(converted.damageType, DamageType::Reagent);
    // reaction 30 + 0.01 x affinity 20 + dealer PHYS 15 + record 2 - struck PHYS reduction 5
    EXPECT_FLOAT_EQ(converted.instanceReagentDamageBonus, 42.2f);
    EXPECT_FLOAT_EQ(DamageSource::HandleParameters(swing, &vaporize, player.stats, bare.stats, false).instanceReagentDamageBonus, 30.2f)
        << "static calls carry no physical bonus over";

    FightingEntity& enemy = Enemy({0.f, 0.f});
    // Ignis must be on the enemy before the contact; the hitbox then brings Aqua and the pair
    // gives Vaporize. In the reverse order the lookup would be for another pair.
    enemy.object->GetComponent<ElementHandler>()->ApplyElement(player.stats, kit.Get(ElementType::Ignis));
    DamageSource& hitbox = Hitbox({0.f, 0.f}, player);
    swing.baseDamage = 20.f;
    swing.multiplier = 1.f;
    hitbox.SetDamageData(player.stats, swing, true);
    hitbox.SetElement(kit.Get(ElementType::Aqua));
    Step();
    ASSERT_EQ(enemyHits.size(), 1u);
    EXPECT_EQ(enemyHits[0].type, DamageType::Reagent);
    EXPECT_EQ(enemyHits[0].reaction, ReactionType::Vaporize);
    EXPECT_EQ(hitbox.reactionType(), ReactionType::Vaporize) << "the hitbox reports it from now on";
    EXPECT_EQ(chains->GetActionChainStacks(), 1);
    EXPECT_EQ(chains->GetReactionChainStacks(), 1);
    // The conversion must work on its own copy of the numbers. Writing the sum back into the
    // shared reaction would change the bonus for later hits.
    EXPECT_FLOAT_EQ(vaporize.reactionDamage.instanceReagentDamageBonus, 30.f);
}

// Static calls take effect at once, so no step is needed. The hitbox is parked at x = 20, out of
// reach, just to hold tags of its own: none of them may show up in the reports, and the tags
// passed to the first call must not show up in the second.
TEST_F(DamageSourceTest, StaticCallsReportTheirOwnCategoriesAndNothingLeaksToTheNext) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    auto* target = enemy.object->GetComponent<Enemies::Enemy>();
    DamageSource& hitbox = Hitbox({20.f, 0.f}, player);
    hitbox.SetSkillAction(Player::SkillAction::B);  // a hitbox's own tags stay its own
    hitbox.SetPassiveCategory(Player::PassiveCategory::SoulFire);
    DamageSource::DealDamage(Share(1.f), player.stats, target, nullptr, Player::PassiveCategory::ChainQuake,
                             Player::SkillAction::C);
    DamageSource::DealDamage(Share(1.f), player.stats, target, nullptr);
    ASSERT_EQ(enemyHits.size(), 2u);
    EXPECT_EQ(enemyHits[0].category, Player::PassiveCategory::ChainQuake);
    EXPECT_EQ(enemyHits[0].action, Player::SkillAction::C);
    EXPECT_EQ(enemyHits[1].category, Player::PassiveCategory::None);
    EXPECT_EQ(enemyHits[1].action, Player::SkillAction::None);
    EXPECT_EQ(enemyHits[1].reaction, ReactionType::None);

    enemy.object->GetComponent<ElementHandler>()->ApplyElement(player.stats, kit.Get(ElementType::Terra));
    // This overload is given a collider and finds the struck entity through it. Terra is already
    // there, so the Aqua it carries gives Landslide.
    DamageSource::DealDamage(*enemy.object->GetComponent<Engine::CircleCollider>(), player.stats, Share(1.f),
                             kit.Get(ElementType::Aqua), false);
    ASSERT_EQ(enemyHits.size(), 3u);
    EXPECT_EQ(enemyHits[2].reaction, ReactionType::Landslide);
    EXPECT_EQ(chains->GetReactionChainStacks(), 0) << "static calls count no reaction chain";
}

// Damage and conditions are separate steps: the refused hit leaves the 100000 hit points
// untouched, yet the slow still arrives. Its chance of 100 makes the roll certain.
TEST_F(DamageSourceTest, ConditionsAreRolledEvenWhenTheHitIsRefused) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    enemy.health->UnDamageable();
    std::vector<ConditionType> applied;
    Engine::Connections listening;
    listening += enemy.events->OnConditionApplied.Subscribe([&](ConditionType t, float, float, Engine::Vec3, EntityStats*) {
        applied.push_back(t);
    });
    auto slow = std::make_shared<ConditionParameters>();
    slow->canSlow = true;
    slow->slowChance = 100.f;
    slow->slowDuration = 1.f;
    DamageSource& hitbox = Hitbox({0.f, 0.f}, player);
    hitbox.SetDamageData(player.stats, Share(10.f), true);
    hitbox.SetConditionParameters(slow);
    Step();
    EXPECT_EQ(enemy.health->GetCurrentHp(), 100000);
    EXPECT_EQ(applied, (std::vector<ConditionType>{ConditionType::Slow}));
}

// The hitbox sits right on its dealer and also reaches the enemy half a unit away. Both hubs write
// their label into one list, so a condition on the player would show as an extra entry.
TEST_F(DamageSourceTest, ADealersOwnHitboxOverItRollsNoConditionOnItButOnWhatElseItTouches) {
    FightingEntity& enemy = Enemy({-5.f, 0.5f});
    std::vector<std::string> applied;
    Engine::Connections listening;
    for (auto [who, name] : {std::pair{&player, "player"}, std::pair{&enemy, "enemy"}})
        listening += who->events->OnConditionApplied.Subscribe(
            // clang 14 cannot capture a structured binding: capture a copy under its own name.
            [&applied, label = name](ConditionType, float, float, Engine::Vec3, EntityStats*) { applied.push_back(label); });
    auto knockback = std::make_shared<ConditionParameters>();
    knockback->canKnockback = true;
    knockback->knockbackChance = 100.f;
    knockback->knockbackDuration = 0.2f;
    DamageSource& hitbox = Hitbox({-5.f, 0.f}, player);
    hitbox.SetDamageData(player.stats, Share(10.f), true);
    hitbox.SetConditionParameters(knockback);
    Step();
    EXPECT_EQ(applied, (std::vector<std::string>{"enemy"})) << "the swing does not knock its own dealer back";
}

TEST_F(DamageSourceTest, AHitboxFollowsItsEntitysHubAndForgetsItsEffectsWhenReset) {
    // respondToCombatEvents is read on creation, so build it the way a template would.
    Engine::ObjectTemplate recipe{"Sword", [](Engine::Object& root) { root.AddComponent<DamageSource>().respondToCombatEvents = true; }};
    Engine::Object& sword = world.Instantiate(recipe, player.object);
    auto* source = sword.GetComponent<DamageSource>();
    auto stun = std::make_shared<const ConditionParameters>();
    DamageParameters adaptive;
    adaptive.damageType = DamageType::Adaptive;
    // Adaptive is resolved when the data is set, from the dealer's stats: ATK 100 against MAG 10
    // gives Physical.
    player.events->InvokeSetDamageDataEvent(player.stats, adaptive, false);
    player.events->InvokeSetDamageElementEvent(kit.Get(ElementType::Venti));
    player.events->InvokeSetConditionParametersEvent(stun);
    player.events->InvokeSetDamageSkillActionEvent(Player::SkillAction::LastComboAttack);
    EXPECT_EQ(source->damageDealer(), player.stats);
    EXPECT_EQ(source->damageParameters().damageType, DamageType::Physical) << "ATK above MAG";
    EXPECT_EQ(adaptive.damageType, DamageType::Adaptive) << "the caller's record is not changed";
    EXPECT_EQ(source->element(), kit.Get(ElementType::Venti));
    EXPECT_EQ(source->skillAction(), Player::SkillAction::LastComboAttack);
    // A bundle is already stored, so this one has to be combined with it. Bundles are shared as
    // const, so the result needs an object of its own.
    player.events->InvokeSetConditionParametersEvent(stun);
    EXPECT_NE(source->conditionParameters(), stun.get()) << "a second bundle is merged into a new one";

    player.events->InvokeResetDamageEffectsEvent();
    EXPECT_EQ(source->element(), nullptr);
    EXPECT_EQ(source->conditionParameters(), nullptr);
    EXPECT_EQ(source->skillAction(), Player::SkillAction::None);
    EXPECT_EQ(source->damageDealer(), player.stats) << "the dealer and the record stay";
    sword.SetActive(false);
    // The reset left the element null, so a null here shows that the event was not heard while the
    // sword was inactive.
    player.events->InvokeSetDamageElementEvent(kit.Get(ElementType::Venti));
    EXPECT_EQ(source->element(), nullptr) << "a disabled hitbox does not listen";
}

}  // namespace
}  // namespace Duskreach::Combat
