#include "support/fighting_entity.h"

namespace Duskreach::Testing {

using namespace Combat;

EntityStatsProgressionSO MakeLevelTable(std::initializer_list<std::pair<Stats, std::vector<float>>> rows) {
    EntityStatsProgressionSO table;
    table.address = "Test";
    for (const auto& [stat, levels] : rows) {
        ProgressionStatSO row;
        row.stat = stat;
        row.levels = levels;
        table.progressionStats.push_back(row);
    }
    return table;
}

bool ConditionHandlerDouble::HasCondition(ConditionType type) {
    if (carried.count(type)) return true;
    if (type == ConditionType::None && !carried.empty()) return true;
    const auto* dot = object().GetComponent<ConditionDamageHandler>();
    return dot && dot->HasCondition(type);
}

FightingEntity MakeFightingEntity(Engine::World& world, const FightingEntityDef& def) {
    FightingEntity e;
    Engine::ObjectTemplate recipe;
    recipe.name = def.name;
    recipe.build = [&](Engine::Object& o) {
        e.object = &o;
        if (def.player || def.playerTag) o.SetTag("Player");
        e.events = &o.AddComponent<CombatEvents>();
        if (def.conditionHandler) e.conditions = &o.AddComponent<ConditionHandlerDouble>();
        if (def.player) {
            e.characterEvents = &o.AddComponent<Player::CharacterEvents>();
            e.controller = &o.AddComponent<PlayerControllerDouble>();
            e.character = &o.AddComponent<Player::Character>();
            e.character->characterEvents = e.characterEvents;
            e.character->playerController = e.controller;
            e.mana = &o.AddComponent<Mana>();
            e.experience = &o.AddComponent<Experience>();
        }
        e.stats = &o.AddComponent<EntityStats>(def.table);
        e.health = &o.AddComponent<Health>();
        e.dot = &o.AddComponent<ConditionDamageHandler>();
    };
    world.Instantiate(recipe);
    world.RunPendingStarts();
    if (def.level != 1) e.stats->InitializeEntityStats(def.table, def.level);
    e.health->SetHealth(def.hitPoints);
    return e;
}

}  // namespace Duskreach::Testing
