#pragma once
// The harness the talents need, since nothing in the game attaches them: a player character with
// stats, a talent attached on a child of it and started with its level, enemies with bodies the
// area queries find, and the hits, heals and element applications the talents listen to.
#include "../player/player_rig.h"
#include "combat/combat_events.h"
#include "combat/entity_stats_progression_so.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "foundation/shared/game_static_events.h"
#include "support/enemy_body.h"
#include "support/fighting_entity.h"

#include <deque>
#include <functional>

namespace Duskreach::Testing {

struct TalentRig {
    PlayerRig rig;
    ElementKit kit;
    Combat::EntityStatsProgressionSO playerTable = MakeLevelTable({{Combat::Stats::HP, {1000, 1000, 1000}},
                                                                   {Combat::Stats::MP, {100, 100, 100}},
                                                                   {Combat::Stats::DEF, {50, 80, 120}},
                                                                   {Combat::Stats::XP_LVLUP, {100, 200, 300}}});
    Combat::EntityStatsProgressionSO enemyTable = MakeLevelTable({{Combat::Stats::HP, {1000}}});
    std::deque<FightingEntity> enemies;

    explicit TalentRig(int hitPoints = 1000) {
        Engine::Random::InitState(11);
        stats().InitializeEntityStats(&playerTable, 1);
        rig.character->health->SetHealth(hitPoints);
        rig.Frames(1);
    }

    // Attached under the character and started, as a glyph node or a gear set would.
    template <class T>
    T& Attach(const std::function<void(T&)>& setup = {}, int level = 1) {
        Engine::Object& child = rig.world.CreateObject("Talent", rig.object);
        child.SetLocalPosition({});
        T& talent = child.template AddComponent<T>();
        if (setup) setup(talent);
        talent.ApplyTalentEffect(level);
        return talent;
    }

    FightingEntity& Enemy(Engine::Vec2 at, int hitPoints = 1000) {
        FightingEntity& e = enemies.emplace_back(MakeFightingEntity(rig.world, {.table = &enemyTable, .hitPoints = hitPoints, .name = "Enemy"}));
        AddEnemyBody(e, kit, {.position = at});
        rig.world.GetService<Engine::Physics>().SyncTransforms();
        return e;
    }

    Combat::EntityStats& stats() { return *rig.character->entityStats; }
    Combat::Health& health() { return *rig.character->health; }
    Combat::CombatEvents& hub() { return rig.hub(); }

    // An enemy's hit on the player, through the player's Health.
    void TakeHit(int amount, FightingEntity* from = nullptr, Combat::DamageType type = Combat::DamageType::Physical) {
        health().TakeDamage(Combat::DamageResult(from ? from->stats : nullptr, &stats(), amount, type, false, false, false));
    }
    // The player's hit on an enemy, announced as the player's skills announce theirs.
    void DealHit(FightingEntity& enemy, int amount, Combat::DamageType type = Combat::DamageType::Physical,
                 Combat::ReactionType reaction = Combat::ReactionType::None) {
        const Combat::DamageResult hit(&stats(), enemy.stats, amount, type, false, false, false);
        enemy.health->TakeDamage(hit);
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent({}, hit, reaction, Player::PassiveCategory::None, Player::SkillAction::A);
    }
    // The player applies an element to the entity.
    void ApplyElement(Combat::ElementType type, FightingEntity& to) {
        Foundation::GameStaticEvents::InvokeElementAppliedEvent(kit.Get(type), to.object->GetComponent<Combat::ElementHandler>(), &stats());
    }
};

}  // namespace Duskreach::Testing
