#pragma once
// A fighting entity for combat tests: one object with a combat hub, a stat sheet, health and a
// damage-over-time runner, and optionally a stand-in for the player's root (with its hub, mana and
// experience) and a condition handler double. Built from a template, so every component finds its
// siblings; started, so its stats are computed. Combat only: nothing of the player folder.
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/condition_handler.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/element_handler.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/world.h"
#include "combat/character_events.h"
#include "combat/combo_data_so.h"
#include "combat/player_entity.h"

#include <initializer_list>
#include <map>
#include <optional>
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

// The player's root as combat and the abilities see it, with set answers: finds its siblings as
// the character does, refuses conditions while dead, perfectly immune or dodging, and keeps the
// condition immunities its hub announces.
class PlayerDouble : public Combat::PlayerEntity, public Combat::IConditionHandler {
public:
    bool inputDisabled = false;
    bool dodging = false;  // the controls' dodge: no damage, no condition
    bool perfectImmunity = false;
    std::optional<Engine::Vec2> controlDirection;
    float moveSpeed = 0.f;
    float dodgeCost = 0.f;
    std::vector<const Combat::ComboDataSO*> combos;
    std::map<Combat::ConditionType, bool> conditionImmunities;
    Engine::Handle<Combat::ElementHandler> elementHandler;  // told of the perfect immunity too

    bool InputDisabled() const override { return inputDisabled; }
    bool DamageImmune() const override { return dodging; }
    std::optional<Engine::Vec2> ControlDirection() const override { return controlDirection; }
    float ControlMoveSpeed() const override { return moveSpeed; }
    float DodgeCost() const override { return dodgeCost; }
    const std::vector<const Combat::ComboDataSO*>* BaseAttackCombos() const override { return &combos; }
    void SetPerfectImmunity(bool immune) override;
    bool CanApplyCondition(Combat::ConditionType type) override;
    bool HasCondition(Combat::ConditionType type) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
};

struct FightingEntityDef {
    const Combat::EntityStatsProgressionSO* table = nullptr;
    int level = 1;
    int hitPoints = 100;
    bool player = false;          // tag "Player", the root stand-in, its hub, mana, experience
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
    PlayerDouble* character = nullptr;
    Player::CharacterEvents* characterEvents = nullptr;
    Combat::Mana* mana = nullptr;
    Combat::Experience* experience = nullptr;
};

FightingEntity MakeFightingEntity(Engine::World& world, const FightingEntityDef& def);

}  // namespace Duskreach::Testing
