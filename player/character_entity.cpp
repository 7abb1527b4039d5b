// What the combat model and the abilities ask of the player's character (combat/player_entity.h).
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

namespace Duskreach::Player {

bool Character::InputDisabled() const {
    // The combat model's attack gate: also shut while freeze, stun or knock-back holds the player.
    if (const CharacterCrowdControlStates* cc = crowdControlStates.get(); cc && !cc->CanAct()) return true;
    // With no controller the answer is false: only crowd control can shut the gate then.
    const PlayerController* controller = playerController.get();
    return controller && !controller->inputEnabled();
}

bool Character::DamageImmune() const {
    const PlayerController* controller = playerController.get();
    return controller && controller->DamageImmunity();
}

// An empty result means there is no controller, which keeps it apart from a lastDirection of zero.
std::optional<Engine::Vec2> Character::ControlDirection() const {
    const PlayerController* controller = playerController.get();
    return controller ? std::optional<Engine::Vec2>(controller->lastDirection) : std::nullopt;
}

float Character::ControlMoveSpeed() const {
    const PlayerController* controller = playerController.get();
    return controller ? controller->moveSpeed : 0.f;
}

// Empty in two cases: there is no controller, or the controller itself has no pointer direction to
// give.
std::optional<Engine::Vec2> Character::PointerAim() const {
    const PlayerController* controller = playerController.get();
    return controller ? controller->PointerAttackDirection() : std::nullopt;
}

bool Character::SkillWaiting() const {
    const CharacterSkillManager* book = skillManager.get();
    return book && book->HasQueuedCommand();
}

// Without a controller the dodge costs 0.
float Character::DodgeCost() const {
    const PlayerController* controller = playerController.get();
    return controller ? controller->GetDodgeCost() : 0.f;
}

// Hands out the list inside the class details, not a copy, so the pointer must not outlive them.
// Null means no details are set; a class without combo steps gives a list that is empty but not
// null.
const std::vector<const Combat::ComboDataSO*>* Character::BaseAttackCombos() const {
    return characterDetails ? &characterDetails->attackCombos : nullptr;
}

}  // namespace Duskreach::Player
