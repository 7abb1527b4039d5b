#pragma once
// The passives' fight rig with what the set effects listen to: hits of any kind, reactions,
// and an enemy's conditions.
#include "../passives/passive_rig.h"
#include "combat/condition_damage_handler.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Testing {

struct SetEffectRig : PassiveRig {
    struct Hit {
        Player::SkillAction action = Player::SkillAction::NormalAttack;
        int amount = 10;
        Combat::DamageType type = Combat::DamageType::Physical;
        bool critical = false;
        Player::PassiveCategory category = Player::PassiveCategory::None;
    };

    void Strike(Combat::EnemyEntity& enemy, Hit hit) {
        Combat::DamageResult result(playerStats(), enemy.entityStats.get(), hit.amount, hit.type, false, hit.critical, false);
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, result, Combat::ReactionType::None, hit.category, hit.action);
    }
    // A reaction on the enemy, caused by the player or by another enemy.
    void React(Combat::EnemyEntity& target, Combat::EntityStats* applier) {
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(nullptr, applier, target.entityStats.get());
    }
    FightingEntity& BodyOf(const Combat::EnemyEntity& enemy) {
        for (FightingEntity& b : bodies)
            if (b.object == &enemy.object()) return b;
        return bodies.front();
    }
    void Stacks(Combat::EnemyEntity& enemy, Combat::ConditionType type, int stacks) {
        BodyOf(enemy).events->InvokeConditionAppliedEvent(type, 0.f, static_cast<float>(stacks), {}, playerStats());
    }
    std::vector<const StruckHit*> HitsOn(const Combat::EnemyEntity& enemy, Player::PassiveCategory category) const {
        std::vector<const StruckHit*> out;
        for (const StruckHit* h : HitsOf(category))
            if (h->enemy == &enemy) out.push_back(h);
        return out;
    }
    // Every hit after the first n reported.
    std::size_t Reported() const { return hits.size(); }
};

}  // namespace Duskreach::Testing
