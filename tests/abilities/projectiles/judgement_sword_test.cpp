/*
 * Sends a judgement sword through enemies standing on its path and compares the damage events with
 * results calculated beforehand. Summon takes a sword from the pool and starts it towards a point,
 * while the fixture's subscription collects the damage and category of the hits. Expected runs the
 * same calculator on a copy of the parameters. Damage depends on random draws, so the generator is
 * seeded alike before both runs and the expected values must be asked for in the order in which
 * the sword hits.
 */
#include "abilities/projectiles/judgement_sword.h"

#include "combat/damage_calculator.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "foundation/shared/game_static_events.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

#include <deque>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.02f;

class JudgementSwordTest : public ::testing::Test {
protected:
    JudgementSwordTest() {
        param.baseDamage = 100.f;
        param.multiplier = 1.f;
        // The event is static and not tied to one world, so the handler records damage to
        // whichever enemy raises it. Both vectors grow together, and one index means the same hit
        // in both.
        connection = Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                   Player::PassiveCategory category, Player::SkillAction) {
                hits.push_back(result.damageAmount);
                categories.push_back(category);
            });
    }
    Testing::FightingEntity& Enemy(float x) {
        // A deque keeps references to its elements valid when it grows at the end, so a test can
        // hold one enemy while it creates the next.
        enemies.push_back(Testing::MakeFightingEntity(world, {.table = &enemyTable, .hitPoints = 100000, .name = "Enemy"}));
        Testing::FightingEntity& enemy = enemies.back();
        Testing::AddBody(enemy, elements, {.position = {x, 0.f}});
        enemy.object->AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        return enemy;
    }
    JudgementSword& Summon(Vec3 to) {
        auto* sword = kit.pools->GetFromPool<JudgementSword>(Testing::ProjectileKit::kSwordKey, {});
        EXPECT_NE(sword, nullptr);
        sword->SummonJudgementSword(param, to, 10.f, &marks, 5.f, nullptr);
        // Activation comes last, so the sword has its damage, destination and marks by the time it
        // is switched on.
        sword->object().SetActive(true);
        return *sword;
    }
    // The hit a sword deals with this instance bonus, on the same draw of the seeded sources.
    int Expected(Testing::FightingEntity& enemy, float bonus) {
        // The bonus goes on a clone because param is also what Summon hands to the sword.
        Combat::DamageParameters p = param.Clone();
        p.instanceDamageBonus += bonus;
        return Combat::DamageCalculator::CalculateDamage(p, player.stats, enemy.stats).damageAmount;
    }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Combat::EntityStatsProgressionSO enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {1000}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::deque<Testing::FightingEntity> enemies;
    JudgementSword::MarkedEnemies marks;
    Combat::DamageParameters param;
    std::vector<int> hits;
    std::vector<Player::PassiveCategory> categories;
    Engine::Connection connection;
};

TEST_F(JudgementSwordTest, EachMarkAddsTheExtraDamageToTheHitAndAnUnmarkedEnemyGetsNone) {
    Testing::FightingEntity& marked = Enemy(2.f);
    Testing::FightingEntity& plain = Enemy(4.f);
    marks[marked.object->GetComponent<Combat::EnemyEntity>()] = {3, nullptr};
    Engine::Random::InitState(7);
    // Three marks at 5 each add 15. The marked enemy at x = 2 is reached before the plain one at x
    // = 4, hence this order; the third calculation only serves the comparison below and comes last
    // so that it does not shift the first two draws.
    const int markedHit = Expected(marked, 3.f * 5.f);
    const int plainHit = Expected(plain, 0.f);
    const int plainWithMarks = Expected(plain, 3.f * 5.f);
    ASSERT_NE(plainHit, plainWithMarks) << "the bonus shows in the damage";
    // Rewinds the random sequence, so the sword's first hit uses the draw that markedHit used.
    Engine::Random::InitState(7);
    JudgementSword& sword = Summon({6.f, 0.f, 0.f});
    // Ends as soon as the sword switches off, and after 60 frames (1.2 s) at the latest.
    for (int i = 0; i < 60 && sword.object().activeSelf(); ++i) world.Step(kFrame);
    EXPECT_FALSE(sword.object().activeSelf()) << "it ends on arrival";
    ASSERT_EQ(hits.size(), 2u) << "every enemy on the way, once";
    EXPECT_EQ(hits[0], markedHit);
    EXPECT_EQ(hits[1], plainHit);
    EXPECT_EQ(categories[0], Player::PassiveCategory::JudgementSwords);
}

TEST_F(JudgementSwordTest, ADeadEnemyTakesNothingAndRaisesNoEvent) {
    Testing::FightingEntity& dead = Enemy(2.f);
    dead.health->KillEntity();
    ASSERT_TRUE(dead.health->IsDead());
    // Drops whatever the kill itself may have reported; from here on an entry could come only from
    // the sword's flight over the body.
    hits.clear();
    const int before = dead.health->GetCurrentHp();
    JudgementSword& sword = Summon({4.f, 0.f, 0.f});
    for (int i = 0; i < 60 && sword.object().activeSelf(); ++i) world.Step(kFrame);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(dead.health->GetCurrentHp(), before);
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
