// A headless fight in a room: the player's combo, with the real element and reaction data,
// strikes enemies through its melee hitbox; elements land and react, enemies die, and each
// enemy's hub hears the events of a hit in the documented order.
#include "combat/action_chain_manager.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/contact_damage_receiver.h"
#include "foundation/shared/damage_result.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/motion_events.h"
#include "combat/motion_handler.h"
#include "combat/reaction.h"
#include "combat/reaction_prefabs.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "combat/utils.h"
#include "dungeon/biome_manager.h"
#include "support/enemy_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Testing::FightingEntity;
using Testing::MakeFightingEntity;

// The enemy's death rule: a hit that leaves no hit points ends it, worth its points.
class DeathRule : public Engine::Component {
public:
    int points = 10;

protected:
    // CombatEvents must already be on the object when this is enabled, because the subscription
    // goes through it at once. The fixture adds this component after Record has subscribed, so the
    // log has its TakeDamage entry before Check can raise anything.
    void OnEnable() override { Keep(object().GetComponent<CombatEvents>()->OnTakeDamage.Subscribe(this, &DeathRule::Check)); }

private:
    // Runs inside the damage event. With hit points left the rule does nothing; at 0 or below it
    // kills the entity through Health and then raises the destroy event, both before OnTakeDamage
    // returns to whoever raised it.
    void Check(float, int hp, const DamageResult&) {
        if (hp > 0 || ended_) return;
        // Set before the two calls below, so a further damage event raised while they run, or a
        // later hit on the same body, cannot kill it or hand out its points again.
        ended_ = true;
        object().GetComponent<Health>()->KillEntity();
        object().GetComponent<CombatEvents>()->InvokeDestroyEvent(false, points);
    }
    bool ended_ = false;
};

// Builds a small world with the managers, a player whose sword follows its hub, and enemies added
// on demand. Reactions, points and deaths are gathered from the game-wide events, while an enemy's
// own hub is logged by name. Tests drive the fight by stepping the world and switching the blade's
// collider by hand.
class CombatSceneTest : public ::testing::Test {
protected:
    // The order matters: static pool state is cleared first, the reaction prefabs are registered
    // next, and the pool rows are asked for after that. The managers exist before the player's
    // components are added and before any enemy.
    void SetUp() override {
        Foundation::PoolManager::InitializeOnLoad();
        ReactionPrefabs::Register();
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = ReactionPrefabs::PoolRows(4);
        world.CreateObject("Chains").AddComponent<ActionChainManager>();
        world.CreateObject("Biomes").AddComponent<Dungeon::BiomeManager>();
        BuildPlayer();
        listening += GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const DamageResult&,
                   ReactionType r, Player::PassiveCategory, Player::SkillAction) {
                if (r != ReactionType::None) reported.push_back(r);
            });
        listening += GameStaticEvents::OnPointsScored.Subscribe([this](int p) { points += p; });
        listening += GameStaticEvents::OnDestroyWithReactant.Subscribe([this](const Element*, ElementHandler*) { ++diedWithElement; });
        world.Step(0.02f);
    }
    // The game-wide events are static and outlive the fixture, while the lambdas hold its this
    // pointer, so the connections go first. The static resets then keep one test's pools, chains
    // and biome from reaching the next.
    void TearDown() override {
        listening.Clear();
        Foundation::PoolManager::InitializeOnLoad();
        ActionChainManager::InitializeOnLoad();
        Dungeon::BiomeManager::InitializeOnLoad();
    }

    void BuildPlayer() {
        Engine::Object& o = *player.object;
        o.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        o.AddComponent<MotionEvents>();
        o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
        o.AddComponent<MotionHandler>();
        o.AddComponent<ContactDamageReceiver>();
        o.AddComponent<ElementHandler>();
        combat = &o.AddComponent<CombatEntity>();
        combat->autoTargetsLayers = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
        Engine::ObjectTemplate sword{"Sword", [](Engine::Object& root) {
                                         root.SetTag("DamageCollider");
                                         root.SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
                                         root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.5f, .isTrigger = true});
                                         // Set inside the template so that the flag is in place
                                         // while the sword is being created; setting it on the
                                         // finished instance would be too late to make it follow
                                         // the player's hub.
                                         root.AddComponent<DamageSource>().respondToCombatEvents = true;
                                     }};
        hitbox = &world.Instantiate(sword, &o);
        hitbox->SetLocalPosition({1.f, 0.f});
        hitbox->GetComponent<Engine::CircleCollider>()->SetEnabled(false);

        slow.canSlow = true;
        slow.slowChance = 100.f;
        slow.slowDuration = 1.f;
        slow.slowFactor = -30.f;
        for (int i = 1; i <= 3; ++i) {
            ComboDataSO step;
            step.comboIndex = i;
            step.damageParameters.damageType = DamageType::Physical;
            step.damageParameters.baseDamage = 30.f;
            step.damageParameters.multiplier = 1.f;
            step.attackMotionImpulse = 0.f;
            step.actionType = i == 3 ? Player::SkillAction::LastComboAttack : Player::SkillAction::NormalAttack;
            // The bundle is a member of the fixture, so the shared pointer gets a deleter that
            // does nothing; the default one would try to delete memory that was never allocated on
            // its own.
            step.conditionParameters = std::shared_ptr<const ConditionParameters>(&slow, [](const ConditionParameters*) {});
            steps.push_back(step);
        }
        // Addresses are taken in a second loop, after the last push_back. Taken in the first, they
        // could dangle as soon as the vector grew and moved its elements.
        std::vector<const ComboDataSO*> pointers;
        for (const ComboDataSO& s : steps) pointers.push_back(&s);
        combat->InitializeCombatEntity(pointers, 1.f, 3.f, 1.25f);
    }

    FightingEntity& Enemy(Engine::Vec2 at, int hp) {
        enemies.push_back(MakeFightingEntity(world, {.table = &enemyTable, .hitPoints = hp, .name = "Enemy"}));
        FightingEntity& e = enemies.back();
        // Listening before the entity's own parts, to hear nested raises where they happen.
        Record(e);
        Engine::Object& o = *e.object;
        o.SetPosition(at);
        o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
        auto& enemy = o.AddComponent<Enemies::Enemy>();
        enemy.health = e.health;
        enemy.entityStats = e.stats;
        o.AddComponent<Testing::EnemyAIDouble>();
        o.AddComponent<DeathRule>();
        o.AddComponent<ContactDamageReceiver>();
        o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.4f, .isTrigger = true});
        enemy.elementHandler = &o.AddComponent<ElementHandler>();
        return e;
    }

    // The names of the hub events an enemy hears, in order.
    void Record(FightingEntity& e) {
        // A map never moves its values, so the reference the lambdas capture survives the logs of
        // later enemies. Clearing a log keeps it valid; erasing the entry would not.
        std::vector<std::string>& log = logs[e.object];
        CombatEvents& hub = *e.events;
        listening += hub.OnReactantApplied.Subscribe([&log](const Element*) { log.push_back("ReactantApplied"); });
        listening += hub.OnReagentApplied.Subscribe([&log](const Element*) { log.push_back("ReagentApplied"); });
        listening += hub.OnReactionTriggered.Subscribe([&log](const Reaction*) { log.push_back("ReactionTriggered"); });
        listening += hub.OnReactionFeedback.Subscribe([&log](ReactionType t) { log.push_back("ReactionFeedback " + std::to_string(static_cast<int>(t))); });
        listening += hub.OnElementRemoved.Subscribe([&log] { log.push_back("ElementRemoved"); });
        listening += hub.OnTakeDamage.Subscribe([&log](float, int, const DamageResult&) { log.push_back("TakeDamage"); });
        listening += hub.OnHpChanged.Subscribe([&log](float, int) { log.push_back("HpChanged"); });
        listening += hub.OnDestroy.Subscribe([&log](CombatEvents*, bool, int) { log.push_back("Destroy"); });
        listening += hub.OnConditionApplied.Subscribe([&log](ConditionType t, float, float, Engine::Vec3, EntityStats*) {
            log.push_back("ConditionApplied " + std::to_string(static_cast<int>(t)));
        });
        listening += hub.OnShieldDamaged.Subscribe([&log](int, int) { log.push_back("ShieldDamaged"); });
    }

    // The animation's part of one step: the blade is out for a few frames, then the action ends.
    void Swing() {
        // One swing is four steps of 0.02, or 0.08 seconds: one with the blade in, three with it
        // out. The blade is withdrawn before the action is reported complete, so the next attack
        // starts with the collider off.
        auto* blade = hitbox->GetComponent<Engine::CircleCollider>();
        world.Step(0.02f);  // the combo triggers the next step
        blade->SetEnabled(true);
        world.StepFrames(3, 0.02f);
        blade->SetEnabled(false);
        combat->AnimEvent_ActionComplete();
    }
    bool AllDead() const {
        for (const FightingEntity& e : enemies)
            if (!e.health->IsDead()) return false;
        return true;
    }

    // Declared first and so destroyed last: the entities below are made in it. The stat tables
    // likewise stand before the player, whose initializer takes the address of playerTable.
    Engine::World world;
    EntityStatsProgressionSO playerTable =
        Testing::MakeLevelTable({{Stats::ATK, {120}}, {Stats::MAG, {40}}, {Stats::REACTION_MASTERY, {60}}, {Stats::XP_LVLUP, {100}}});
    EntityStatsProgressionSO enemyTable = Testing::MakeLevelTable({{Stats::DEF, {10}}, {Stats::RES, {10}}, {Stats::HP, {300}}});
    FightingEntity player = MakeFightingEntity(world, {.table = &playerTable, .player = true, .name = "Player"});
    std::list<FightingEntity> enemies;
    std::map<Engine::Object*, std::vector<std::string>> logs;
    std::vector<ComboDataSO> steps;
    ConditionParameters slow;
    CombatEntity* combat = nullptr;
    Engine::Object* hitbox = nullptr;
    std::vector<ReactionType> reported;
    int points = 0;
    int diedWithElement = 0;
    Engine::Connections listening;
};

// Plays the first swing by hand to compare whole event logs, then lets the combo run until the
// room is dead. Wet carries Aqua while dry and far carry nothing, so a single swing shows both a
// reaction and a plain landing of Terra.
TEST_F(CombatSceneTest, TheComboKillsTheRoomWithElementsAndReactionsInTheDocumentedOrder) {
    FightingEntity& wet = Enemy({1.2f, 0.3f}, 2000);
    FightingEntity& dry = Enemy({1.2f, -0.3f}, 2000);
    FightingEntity& far = Enemy({1.8f, 0.f}, 2000);
    const Element* terra = Combat::Utils::GetElement(ElementType::Terra);
    const Element* aqua = Combat::Utils::GetElement(ElementType::Aqua);
    ASSERT_TRUE(terra && aqua);
    wet.object->GetComponent<ElementHandler>()->ApplyElement(wet.stats, aqua);
    const Reaction* expected = Combat::Utils::GetReactionsCombinations().Get(ElementType::Aqua, ElementType::Terra);
    ASSERT_NE(expected, nullptr);
    for (auto& [who, log] : logs) log.clear();

    // The player's attacks carry Terra until a basic attack lands.
    player.characterEvents->InvokeElementInfusedEvent(terra, 0.f);
    combat->StartAttack();
    world.Step(0.02f);
    ASSERT_EQ(combat->counter(), 1);
    hitbox->GetComponent<Engine::CircleCollider>()->SetEnabled(true);
    world.Step(0.02f);  // the swing lands in this physics step

    const std::string feedback = "ReactionFeedback " + std::to_string(static_cast<int>(expected->reactionType));
    std::vector<std::string> reaction = {"ReagentApplied", "ReactionTriggered", feedback};
    // A reaction of damage type Reaction deals a hit of its own, nested between its feedback and
    // the removal of the element. The four reports expected further down include that hit: one
    // from the reaction plus three from the blade.
    if (expected->reactionDamage.damageType == DamageType::Reaction) {
        reaction.push_back("TakeDamage");
        reaction.push_back("HpChanged");
    }
    reaction.push_back("ElementRemoved");
    std::vector<std::string> wetOrder = reaction;
    for (const char* e : {"TakeDamage", "HpChanged"}) wetOrder.push_back(e);
    wetOrder.push_back(feedback);  // the hitbox reports the reaction it triggered
    wetOrder.push_back("ConditionApplied " + std::to_string(static_cast<int>(ConditionType::Slow)));
    EXPECT_EQ(logs[wet.object], wetOrder);
    // The swing struck the wet enemy first: the reaction it triggered is what the hitbox
    // reports from now on.
    const std::vector<std::string> dryOrder = {"ReactantApplied", "ReactantApplied", "TakeDamage", "HpChanged", feedback,
                                               "ConditionApplied " + std::to_string(static_cast<int>(ConditionType::Slow))};
    // No element was waiting on these two, so Terra lands as the reactant and nothing is removed.
    // They still hear the feedback, since it comes from the hitbox and not from their own state.
    EXPECT_EQ(logs[dry.object], dryOrder);
    EXPECT_EQ(logs[far.object], dryOrder) << "an area swing strikes everyone it reaches";
    EXPECT_EQ(reported, std::vector<ReactionType>(4, expected->reactionType)) << "the reaction's own damage and three hits";
    EXPECT_EQ(ActionChainManager::Instance()->GetReactionChainStacks(), 1);
    EXPECT_EQ(dry.object->GetComponent<ElementHandler>()->GetReactantType(), ElementType::Terra);

    world.StepFrames(2, 0.02f);
    hitbox->GetComponent<Engine::CircleCollider>()->SetEnabled(false);
    combat->AnimEvent_ActionComplete();

    std::vector<int> counters;
    Engine::Connections listening;
    // Subscribed after the first attack, so counter 1 of that attack is not heard. The sequence
    // begins at 2, reaches 3 and wraps to 1, which gives 2, 3, 1, 2.
    listening += player.events->OnAutoAttack.Subscribe([&](int c, Engine::Vec3, float, bool) { counters.push_back(c); });
    // StartAttack is not called again: completing an action and stepping the world brings the next
    // attack. The cap of 60 swings turns a fight that would never end into a failed check rather
    // than a hang.
    for (int i = 0; i < 60 && !AllDead(); ++i) Swing();
    EXPECT_TRUE(AllDead());
    ASSERT_GE(counters.size(), 4u);
    EXPECT_EQ(std::vector<int>(counters.begin(), counters.begin() + 4), (std::vector<int>{2, 3, 1, 2}));
    for (const FightingEntity& e : enemies) {
        const std::vector<std::string>& log = logs[e.object];
        ASSERT_FALSE(log.empty());
        auto destroy = std::find(log.begin(), log.end(), "Destroy");
        ASSERT_NE(destroy, log.end()) << ::testing::PrintToString(log);
        // Neighbours in the log show the nesting: the recorder writes TakeDamage, the death rule
        // then raises Destroy within the same event, the element is removed, and HpChanged follows
        // once the damage event has returned.
        EXPECT_EQ(*(destroy - 1), "TakeDamage") << "death comes inside the killing hit's damage event";
        EXPECT_EQ(*(destroy + 1), "ElementRemoved");
        EXPECT_EQ(*(destroy + 2), "HpChanged");
    }
    EXPECT_GE(diedWithElement, 1);
    EXPECT_GT(points, 0);
    EXPECT_GT(ActionChainManager::Instance()->GetActionChainStacks(), 3);
}

}  // namespace
}  // namespace Duskreach::Combat
