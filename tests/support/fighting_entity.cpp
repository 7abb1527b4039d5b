#include "support/fighting_entity.h"

#include "combat/contact_damage_receiver.h"
#include "combat/element_handler.h"
#include "combat/motion_events.h"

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
    // None asks for any condition at all: with Freeze carried, HasCondition(None) is true. With
    // nothing carried the question goes on to the runner.
    if (type == ConditionType::None && !carried.empty()) return true;
    const auto* dot = object().GetComponent<ConditionDamageHandler>();
    return dot && dot->HasCondition(type);
}

void PlayerDouble::OnCreate() {
    Engine::Object& self = object();
    // A link that is already set is kept. A sibling added later, such as the ElementHandler from
    // AddBody, is not found here and has to be linked by hand.
    if (!combatEvents) combatEvents = self.GetComponent<CombatEvents>();
    if (!characterEvents) characterEvents = self.GetComponent<Player::CharacterEvents>();
    if (!motionEvents) motionEvents = self.GetComponent<MotionEvents>();
    if (!entityStats) entityStats = self.GetComponent<EntityStats>();
    if (!health) health = self.GetComponent<Health>();
    if (!mana) mana = self.GetComponent<Mana>();
    if (!experience) experience = self.GetComponent<Experience>();
    if (!contactDamageReceiver) contactDamageReceiver = self.GetComponent<ContactDamageReceiver>();
    if (!conditionDamageHandler) conditionDamageHandler = self.GetComponent<ConditionDamageHandler>();
    if (!elementHandler) elementHandler = self.GetComponent<ElementHandler>();
}

void PlayerDouble::OnEnable() {
    // Without a hub no immunity is recorded; otherwise the latest word on each type wins.
    if (CombatEvents* hub = combatEvents.get())
        Keep(hub->OnConditionImmunity.Subscribe([this](ConditionType type, bool immune) { conditionImmunities[type] = immune; }));
}

void PlayerDouble::SetPerfectImmunity(bool immune) {
    perfectImmunity = immune;
    if (ElementHandler* elements = elementHandler.get()) elements->SetPerfectImmunity(immune);
}

bool PlayerDouble::CanApplyCondition(ConditionType type) {
    if (health && health->IsDead()) return false;
    if (perfectImmunity || dodging) return false;
    // Freeze is answered before the announced immunities are read, so only death, perfect immunity
    // and dodging refuse it.
    if (type == ConditionType::Freeze) return true;
    auto it = conditionImmunities.find(type);
    return it == conditionImmunities.end() || !it->second;
}

bool PlayerDouble::HasCondition(ConditionType type) {
    const ConditionDamageHandler* dot = conditionDamageHandler.get();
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
            e.mana = &o.AddComponent<Mana>();
            e.experience = &o.AddComponent<Experience>();
            e.character = &o.AddComponent<PlayerDouble>();
        }
        e.stats = &o.AddComponent<EntityStats>(def.table);
        e.health = &o.AddComponent<Health>();
        e.dot = &o.AddComponent<ConditionDamageHandler>();
    };
    world.Instantiate(recipe);
    world.RunPendingStarts();
    if (def.level != 1) e.stats->InitializeEntityStats(def.table, def.level);
    // Set after the starts and the level, so that neither of them has the last word on health: at
    // level 3 the stats are initialized again first, then hitPoints is applied.
    e.health->SetHealth(def.hitPoints);
    return e;
}

}  // namespace Duskreach::Testing
