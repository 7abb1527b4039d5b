#pragma once
// A step of the player's skills that puts the player in sprint mode: the sprint look, the
// sprint speed (announced on its motion hub) and, when set, perfect immunity. The sprint ends on
// what the step switches on (stopping, a basic attack, any executed skill) or when its stamina
// runs out; it then puts back the class's look and immunity, announces the end and, for a sprint
// with a cost, switches the toggled cost off a frame later. A death or game over ends it the
// same way, so a revived player does not keep the immunity or the speed. Completes at once; a
// sprint skill with stopOnAbility announces its own execution before its steps
// (executionBeforeEffects), or its own completion would end it at once.
#include "abilities/ability_effect.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "foundation/shared/skill_action.h"

#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Material;
}
namespace Duskreach::Combat {
class PlayerEntity;
}

namespace Duskreach::Abilities::AbilityEffects {

class AddSprintEffect : public AbilityEffect {
public:
    std::shared_ptr<Engine::Material> sprintModeMaterial;
    float sprintSpeedMultiplier = 0.f;
    bool perfectImmunity = false;
    bool stopOnIdle = false;
    bool stopOnAttack = false;
    bool stopOnAbility = false;
    bool hasCost = false;
    float initialCost = 0.f;
    std::string toggleCostType;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    // "sprintModeMaterial" is {"name", "colors": {property: colour}, "floats": {property: number}}.
    void ReadFields(const Engine::Json& data) override;

    bool sprinting() const { return sprinting_; }
    // Ends a running sprint; nothing when none runs.
    void EndSprint();

private:
    void Unsubscribe();
    void HandleGameEvent(std::string_view message);
    void HandleToggledOff(Player::SkillAction skill);

    Engine::Handle<Combat::PlayerEntity> user_;
    Engine::Connections handlers_;
    bool sprinting_ = false;
};

}  // namespace Duskreach::Abilities::AbilityEffects
