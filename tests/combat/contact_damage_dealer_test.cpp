/*
 * Steps a physics world in which trigger zones overlap enemies, and checks the damage, elements
 * and conditions those contacts cause. A zone takes its damage parameters and cooldown from the
 * test; when it touches an enemy, the hit appears on that enemy's own hub and, for the player's
 * zones, on the game's static events. The fixture gathers both, along with the points scored. The
 * receiver on the struck enemy keeps a ledger of the dealers that hit it, so cooldowns run per
 * enemy and per dealer. Nothing happens until the world is stepped, so each check follows a call
 * to Seconds.
 */
#include "combat/contact_damage_dealer.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/contact_damage_receiver.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "foundation/shared/game_static_events.h"
#include "support/element_kit.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Testing::FightingEntity;
using Testing::MakeFightingEntity;

class ContactDamageDealerTest : public ::testing::Test {
protected:
    void SetUp() override {
        listening += GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const DamageResult& r,
                   ReactionType t, Player::PassiveCategory, Player::SkillAction) {
                enemyHits.push_back(r.damageAmount);
                reported.push_back(t);
            });
        listening += GameStaticEvents::OnPointsScored.Subscribe([this](int p) { points.push_back(p); });
    }
    void TearDown() override {
        // The static events outlive the fixture and the handlers hold its address, so they are
        // released before it goes away.
        listening.Clear();
        ActionChainManager::InitializeOnLoad();
    }
    // The HP stat is the base for percentage damage, while the much larger hit points keep the
    // enemy alive through many hits.
    FightingEntity& Enemy(Engine::Vec2 at, float hpStat = 1000.f) {
        tables.push_back(Testing::MakeLevelTable({{Stats::HP, {hpStat}}}));
        enemies.push_back(MakeFightingEntity(world, {.table = &tables.back(), .hitPoints = 100000, .name = "Enemy"}));
        FightingEntity& e = enemies.back();
        Testing::AddBody(e, kit, {.position = at});
        e.object->AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        // The handler keeps a reference to the entity for the whole test. That is sound because a
        // list does not move its elements when it grows, as a vector would.
        listening += e.events->OnTakeDamage.Subscribe([this, &e](float, int, const DamageResult&) { ++hitsOn[e.object]; });
        return e;
    }
    ContactDamageDealer& Zone(Engine::Vec2 at, float cooldown, float sharePercent = 1.f) {
        Engine::Object& o = world.CreateObject("Zone");
        o.SetPosition(at);
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        auto& dealer = o.AddComponent<ContactDamageDealer>();
        DamageParameters p;
        // A share of the target's HP makes a hit easy to predict: 1 % of 1000 is 10, whatever the
        // player's ATK.
        p.instanceHpPercentDamage = sharePercent;
        dealer.InitializeContactDamageDealer(player.stats, p, Player::SkillAction::None, Player::PassiveCategory::None,
                                             ReactionType::None, 1.f);
        dealer.SetContactCooldown(cooldown);
        return dealer;
    }
    // Turns seconds into whole steps, taking a step to be 0.02 seconds. Adding a half before the
    // cut rounds to the nearest: 0.1 gives 5 steps and 0.06 gives 3.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), Engine::Clock::kFixedDeltaTime); }

    Engine::World world;
    Testing::ElementKit kit;
    // Declared above the player, which is given its address.
    EntityStatsProgressionSO playerTable = Testing::MakeLevelTable({{Stats::ATK, {50}}});
    FightingEntity player = MakeFightingEntity(world, {.table = &playerTable, .playerTag = true, .name = "Player"});
    // Declared above the enemies, so the tables are destroyed after the entities that were given
    // their addresses.
    std::list<EntityStatsProgressionSO> tables;
    std::list<FightingEntity> enemies;
    std::map<Engine::Object*, int> hitsOn;
    std::vector<int> enemyHits;
    std::vector<ReactionType> reported;
    std::vector<int> points;
    Engine::Connections listening;
};

TEST_F(ContactDamageDealerTest, AZoneWithHalfSecondCooldownHitsAStandingEnemyTwiceASecondEachZoneOnItsOwn) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    Zone({0.2f, 0.f}, 0.5f);
    // The first hit comes on contact and the second half a second later; the third falls due only
    // after this second is over.
    Seconds(1.f);
    EXPECT_EQ(hitsOn[enemy.object], 2);
    Zone({-0.2f, 0.f}, 0.5f);
    Seconds(1.f);
    // The first zone adds two hits in the next second and the new zone lands two of its own, so
    // neither waits for the other's cooldown.
    EXPECT_EQ(hitsOn[enemy.object], 2 + 2 + 2);
}

TEST_F(ContactDamageDealerTest, PlayerContactsScoreTheIntegerTenth) {
    Enemy({0.f, 0.f}, 2500.f);
    Enemy({10.f, 0.f}, 3900.f);
    Zone({0.f, 0.f}, 5.f);
    // The pairs stand ten units apart, so a zone of radius 1 reaches only its own enemy, and the
    // long cooldown limits each to one hit.
    Zone({10.f, 0.f}, 5.f);
    Seconds(0.1f);
    EXPECT_EQ(enemyHits, (std::vector<int>{25, 39}));
    // Points are a tenth of the damage with the rest cut off: 25 gives 2, and 39 gives 3 where
    // rounding would give 4.
    EXPECT_EQ(points, (std::vector<int>{2, 3}));
}

TEST_F(ContactDamageDealerTest, AChanceOfOneAlwaysAppliesTheElementAndAThirdAboutOneInThree) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    ContactDamageDealer& zone = Zone({0.f, 0.f}, 0.02f);
    zone.SetElement(kit.Get(ElementType::Terra), 1.f, true);
    auto* elements = enemy.object->GetComponent<ElementHandler>();
    for (int i = 0; i < 20; ++i) {
        // The element is removed before each round, so one found afterwards must come from a new
        // contact.
        elements->RemoveElements();
        Seconds(0.06f);
        ASSERT_EQ(elements->GetReactantType(), ElementType::Terra);
    }
    Engine::Random::InitState(11);
    zone.SetElement(kit.Get(ElementType::Terra), 0.3f, true);
    int applied = 0;
    for (int i = 0; i < 300; ++i) {
        elements->RemoveElements();
        // The expected rate rests on one roll in each two-step round. Two rolls at 0.3 would apply
        // the element in 1 - 0.7 × 0.7 = 51 % of the rounds, well outside the tolerance.
        Seconds(0.04f);
        applied += elements->IsReactantApplied();
    }
    EXPECT_NEAR(applied / 300.0, 0.3, 0.08);
}

TEST_F(ContactDamageDealerTest, ConditionsWithoutDamageRaiseNoDamageEvents) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    std::vector<ConditionType> applied;
    // Hides the fixture's member of the same name. It is declared after the vector its handler
    // fills, so it is destroyed first.
    Engine::Connections listening;
    listening += enemy.events->OnConditionApplied.Subscribe([&](ConditionType t, float, float, Engine::Vec3, EntityStats*) {
        applied.push_back(t);
    });
    ConditionParameters root;
    root.canRoot = true;
    root.rootChance = 100.f;
    // A share of 0 % leaves the zone without damage, so the condition is the only thing a contact
    // can deliver.
    ContactDamageDealer& zone = Zone({0.f, 0.f}, 5.f, 0.f);
    zone.SetConditionOnContact(&root, false);
    Seconds(0.1f);
    // The zone overlaps the enemy for five steps, yet Root arrives once.
    EXPECT_EQ(applied, (std::vector<ConditionType>{ConditionType::Root}));
    EXPECT_EQ(hitsOn[enemy.object], 0);
    EXPECT_TRUE(enemyHits.empty());
    EXPECT_TRUE(points.empty());
}

TEST_F(ContactDamageDealerTest, ADealerMadeAfterAGoneOneIsNotHeldByTheGoneOnesCooldown) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    ContactDamageDealer& first = Zone({0.f, 0.f}, 10.f);
    Seconds(0.1f);
    auto* receiver = enemy.object->GetComponent<ContactDamageReceiver>();
    ASSERT_EQ(receiver->LedgerSize(), 1u);
    world.Destroy(first.object());
    // Two steps pass between the destruction and the next zone. The reference to the first dealer
    // must not be used from here on.
    Seconds(0.04f);
    // The freed dealer's room is the likeliest place for the next one of its size.
    Zone({0.f, 0.f}, 10.f);
    Seconds(0.1f);
    // One hit from each dealer. If the ledger took the new one for the old because they share an
    // address, the second hit would have to wait for the rest of the ten seconds.
    EXPECT_EQ(hitsOn[enemy.object], 2) << "the new dealer hits at once, its own cooldown ahead of it";
}

TEST_F(ContactDamageDealerTest, DisablingTheReceiverClearsItsLedgerSoAStillTouchingDealerHitsAtOnce) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    Zone({0.f, 0.f}, 10.f);
    Seconds(0.1f);
    auto* receiver = enemy.object->GetComponent<ContactDamageReceiver>();
    EXPECT_EQ(receiver->LedgerSize(), 1u);
    EXPECT_EQ(hitsOn[enemy.object], 1);
    receiver->SetEnabled(false);
    EXPECT_EQ(receiver->LedgerSize(), 0u);
    receiver->SetEnabled(true);
    Seconds(0.04f);
    // The zone has not moved and its ten seconds are far from over, so the second hit can only
    // come from the emptied ledger.
    EXPECT_EQ(hitsOn[enemy.object], 2);
}

TEST_F(ContactDamageDealerTest, AGroundDealerHitsOnlyTheGroundHitboxAndFindsTheEntityAbove) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    ContactDamageDealer& zone = Zone({0.f, 0.f}, 10.f);
    zone.SetCollideGroundHitbox(true);
    Seconds(0.1f);
    EXPECT_EQ(hitsOn[enemy.object], 0) << "the body collider is no ground hitbox";
    // The hitbox is a child of the enemy, and the hit has to count for the enemy itself. The zone
    // is already in place when the child appears, so its earlier miss must not block this contact.
    Engine::Object& feet = world.CreateObject("Feet", enemy.object);
    feet.SetTag("GroundHitbox");
    feet.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
    feet.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
    Seconds(0.1f);
    EXPECT_EQ(hitsOn[enemy.object], 1);
}

TEST_F(ContactDamageDealerTest, ATriggeredReactionSticksToAPlainDealerUntilItIsDisabled) {
    FightingEntity& enemy = Enemy({0.f, 0.f});
    FightingEntity& other = Enemy({10.f, 0.f});
    // Aqua is already on the first enemy, so the zone's Venti sets off Freeze on contact.
    enemy.object->GetComponent<ElementHandler>()->ApplyElement(player.stats, kit.Get(ElementType::Aqua));
    ContactDamageDealer& zone = Zone({0.f, 0.f}, 10.f);
    zone.SetElement(kit.Get(ElementType::Venti), 1.f, true);
    Seconds(0.1f);
    zone.object().SetPosition({10.f, 0.f});
    // With a chance of 0 the zone applies no element to the second enemy, so the second Freeze can
    // only be the type left over from the first hit. This enemy has its own ledger, so the running
    // cooldown does not delay it.
    zone.SetElement(kit.Get(ElementType::Venti), 0.f, true);
    Seconds(0.1f);
    EXPECT_EQ(reported, (std::vector<ReactionType>{ReactionType::Freeze, ReactionType::Freeze}));
    EXPECT_EQ(hitsOn[other.object], 1);
    zone.SetEnabled(false);
    EXPECT_EQ(zone.reactionType(), ReactionType::None);

    zone.SetReaction(ReactionType::Blaze);
    zone.SetEnabled(false);
    EXPECT_EQ(zone.reactionType(), ReactionType::Blaze) << "a reaction's own dealer keeps its type";
}

TEST_F(ContactDamageDealerTest, TheContactBonusIsCountedOnce) {
    // The table is replaced in place, so the player's pointer to it stays valid; UpdateStats then
    // makes the stats read the new values.
    playerTable = Testing::MakeLevelTable({{Stats::ATK, {50}}, {Stats::CONTACT_DAMAGE, {50}}});
    player.stats->UpdateStats();
    Enemy({0.f, 0.f}, 2000.f);
    Enemy({10.f, 0.f}, 2000.f);
    DamageParameters plain;
    plain.baseDamage = 100.f;
    plain.multiplier = 1.f;
    DamageParameters flagged = plain;
    flagged.contactDamage = true;
    ContactDamageDealer& a = Zone({0.f, 0.f}, 10.f);
    // Replaces the HP share that Zone set up with a formula-based hit, since a plain share would
    // not show the bonus.
    a.InitializeContactDamageDealer(player.stats, plain, Player::SkillAction::None, Player::PassiveCategory::None,
                                    ReactionType::None, 0.f);
    ContactDamageDealer& b = Zone({10.f, 0.f}, 10.f);
    b.InitializeContactDamageDealer(player.stats, flagged, Player::SkillAction::None, Player::PassiveCategory::None,
                                    ReactionType::None, 0.f);
    Seconds(0.1f);
    ASSERT_EQ(enemyHits.size(), 2u);
    EXPECT_GT(enemyHits[0], 0);
    // The hits match whether or not the parameters carry the contact flag. Fifty points make a
    // factor of 1.5; counted again as a multiplier they would make 2.25 for one of the two.
    EXPECT_NEAR(enemyHits[1], enemyHits[0], 2) << "the formula's contact term, not a second multiplier";
}

}  // namespace
}  // namespace Duskreach::Combat
