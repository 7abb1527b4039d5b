#pragma once
// What the passive, set-effect and talent benchmarks fight with, without templates or a scene
// set-up: a player with what a character needs to take hits, spend mana and run passives (`body`
// runs after the event hubs: a physics body, a layer; `extra` after the character), enemies that
// stand in for the real ones, and a one-level stat table.
#include "combat/character_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/progression_stat_so.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <string>
#include <utility>

namespace Duskreach::Bench {

class StandInEnemy : public Combat::EnemyEntity {
public:
    Engine::Handle<Enemies::Enemy> AsEnemy() override { return nullptr; }
};

// A stand-in enemy that takes hits and conditions, all but unkillable, at `at`.
inline StandInEnemy& InstantiateStandInEnemy(Engine::World& world, Combat::EntityStatsProgressionSO* table, Engine::Vec3 at) {
    Engine::Object& body = world.Instantiate({"Enemy", [table](Engine::Object& o) {
                                                  o.AddComponent<Combat::CombatEvents>();
                                                  o.AddComponent<Combat::EntityStats>(table);
                                                  o.AddComponent<Combat::Health>();
                                                  o.AddComponent<Combat::ConditionDamageHandler>();
                                                  o.AddComponent<StandInEnemy>();
                                              }});
    body.SetPosition(at);
    auto* e = body.GetComponent<StandInEnemy>();
    e->health = body.GetComponent<Combat::Health>();
    e->entityStats = body.GetComponent<Combat::EntityStats>();
    e->health->SetHealth(1000000000);
    return *e;
}

inline Combat::EntityStatsProgressionSO StatsTable(float hp, float atk) {
    Combat::EntityStatsProgressionSO table;
    table.address = "Bench";
    for (auto [stat, value] : {std::pair{Combat::Stats::HP, hp}, {Combat::Stats::ATK, atk}, {Combat::Stats::XP_LVLUP, 100.f}}) {
        Combat::ProgressionStatSO row;
        row.stat = stat;
        row.levels = {value};
        table.progressionStats.push_back(row);
    }
    return table;
}

using ObjectStep = void (*)(Engine::Object&);

inline Engine::Object& InstantiateBenchPlayer(Engine::World& world, ObjectStep body = nullptr, ObjectStep extra = nullptr) {
    return world.Instantiate({"Player", [body, extra](Engine::Object& o) {
                                  o.SetTag(std::string(Foundation::Settings::playerTag));
                                  o.AddComponent<Combat::CombatEvents>();
                                  o.AddComponent<Player::CharacterEvents>();
                                  o.AddComponent<Combat::MotionEvents>();
                                  if (body) body(o);
                                  o.AddComponent<Combat::EntityStats>();
                                  o.AddComponent<Combat::Health>();
                                  o.AddComponent<Combat::Mana>();
                                  o.AddComponent<Combat::Stamina>();
                                  o.AddComponent<Player::PlayerController>();
                                  o.AddComponent<Player::CharacterSkillManager>();
                                  o.AddComponent<Player::CharacterCrowdControlStates>();
                                  o.AddComponent<Player::Character>();
                                  if (extra) extra(o);
                              }});
}

}  // namespace Duskreach::Bench
