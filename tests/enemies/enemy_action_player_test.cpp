/*
 * Checks which actions still reach the player once the enemy behind them has died. Each test notes
 * the player's hit points, puts the brain into its death state and compares them after the action
 * has had time to land. A death move must lower them, while a spell caught in its cast must not.
 */
#include "enemies/enemy_action_player.h"

#include "combat/enemy_action.h"
#include "combat/health.h"
#include "engine/physics/shape_colliders.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "tests/enemies/enemy_fixture.h"

namespace Duskreach::Testing {
namespace {

class EnemyActionPlayerTest : public EnemyFixture {
protected:
    void SetUp() override {
        Engine::Object& o = *player.object;
        o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.linearDrag = 0.f});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f});
        o.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        // One unit from the enemy's spawn point, where its spells can reach. The base fixture
        // leaves the player 20 units away.
        o.SetPosition({1.f, 0.f, 0.f});
    }
    static std::shared_ptr<Abilities::Ability> Spell(Enemies::EnemyAction action) {
        auto ability = MakeAbility();
        auto effect = std::dynamic_pointer_cast<Abilities::AbilityEffects::AddCombatEvent>(ability->abilityEffects.front());
        // MakeAbility puts its one effect first in the list, and the cast relies on that being an
        // AddCombatEvent.
        effect->enemyAction = static_cast<int>(action);
        return ability;
    }
};

// The last blow of a dying enemy is cast by a dead caster; it used to be dropped as any
// action of the dead is.
TEST_F(EnemyActionPlayerTest, ADeathMoveLandsOnThePlayer) {
    auto onDeath = MakeMove(Spell(Enemies::EnemyAction::SpellC));
    onDeath->moveUtilityType = Abilities::MoveUtilityType::OnDeath;
    details->enemyDematerializeTime = 0.5f;
    // The plain move keeps the death move out of the ordinary choice, as a phase with a single
    // move uses it whatever its kind.
    Enemies::Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility()), onDeath})});
    Frames(2);
    const int before = player.health->GetCurrentHp();
    Brain(e).EnterDeathState(false);
    Seconds(1.5f);
    EXPECT_LT(player.health->GetCurrentHp(), before);
}

TEST_F(EnemyActionPlayerTest, ASpellOfAnEnemyKilledDuringItsCastIsDropped) {
    Enemies::Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility())})});
    Frames(2);
    const int before = player.health->GetCurrentHp();
    // No frame runs between the action and the death, so the spell is still pending when its
    // caster dies.
    e.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::SpellA, player.object->position(), false);
    Brain(e).EnterDeathState(true);
    Seconds(1.f);
    EXPECT_EQ(player.health->GetCurrentHp(), before);
}

}  // namespace
}  // namespace Duskreach::Testing
