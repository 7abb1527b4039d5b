#pragma once
// Switches an enemy's body hitbox on for the actions that hurt by touch (a charge by default)
// and off again when the action's time runs out or the body leaves play, as the kind's charge
// clip would. The hitbox is a child object carrying the contact dealers; a contact step arms
// them before it announces the action.
#include "combat/enemy_action.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Enemies::Contact {

class ContactHitbox : public Engine::Component {
public:
    Engine::ObjectHandle hitbox;
    std::vector<EnemyAction> armingActions{EnemyAction::Charge};

    bool armed() const { return hitbox && hitbox->activeSelf(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEnemyAction(EnemyAction action, Engine::Vec3 targetPosition, bool align);
    void HandleActionEnded(EnemyAction action);
    bool Arms(EnemyAction action) const;
    void SetArmed(bool on);
};

}  // namespace Duskreach::Enemies::Contact
