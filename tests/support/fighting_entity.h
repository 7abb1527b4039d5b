#pragma once
// A fighting entity for combat tests: one object with a combat hub, a stat sheet, health and a
// damage-over-time runner, and optionally the player's parts (character, its hub, controller,
// mana, experience) and a condition handler double. Built from a template, so every component
// finds its siblings; started, so its stats are computed.
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/condition_handler.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/world.h"
#include "player/character.h"
#include "combat/character_events.h"
#include "player/player_controller.h"

#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Duskreach::Testing {

// A level table from (stat, values per level) rows.
Combat::EntityStatsProgressionSO MakeLevelTable(std::initializer_list<std::pair<Combat::Stats, std::vector<float>>> rows);

// Refuses the listed types and reports the listed ones as carried; forwards the rest of
// HasCondition to the damage-over-time runner, as the real handlers do.
class ConditionHandlerDouble : public Engine::Component, public Combat::IConditionHandler {
public:
    std::set<Combat::ConditionType> refused;
    std::set<Combat::ConditionType> carried;
    bool CanApplyCondition(Combat::ConditionType type) override { return !refused.count(type); }
    bool HasCondition(Combat::ConditionType type) override;
};

class PlayerControllerDouble : public Player::PlayerController {
public:
    void SetDodging(bool dodging) { isDodging_ = dodging; }
};

struct FightingEntityDef {
    const Combat::EntityStatsProgressionSO* table = nullptr;
    int level = 1;
    int hitPoints = 100;
    bool player = false;          // tag "Player", character, its hub, controller, mana, experience
    bool playerTag = false;       // only the tag "Player"
    bool conditionHandler = true;  // a ConditionHandlerDouble
    const char* name = "Entity";
};

struct FightingEntity {
    Engine::Object* object = nullptr;
    Combat::CombatEvents* events = nullptr;
    Combat::EntityStats* stats = nullptr;
    Combat::Health* health = nullptr;
    Combat::ConditionDamageHandler* dot = nullptr;
    ConditionHandlerDouble* conditions = nullptr;
    Player::Character* character = nullptr;
    Player::CharacterEvents* characterEvents = nullptr;
    PlayerControllerDouble* controller = nullptr;
    Combat::Mana* mana = nullptr;
    Combat::Experience* experience = nullptr;
};

FightingEntity MakeFightingEntity(Engine::World& world, const FightingEntityDef& def);

}  // namespace Duskreach::Testing
