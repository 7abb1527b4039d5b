#pragma once
// The "+" buttons over the skill slots and the HUD's count of unspent skill points: every gained
// point shows them all, every assigned one takes one off and hides them once none is left. A
// window over the HUD covers them whatever the count. The count starts from the points the skill
// book already holds when the player is first seen, so that points kept across a Continue stay
// reachable.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "foundation/shared/skill_action.h"

#include <vector>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::UI {

// The "+" of one slot: a press opens the slot's offer, or tells the player the slot is at its
// limit. Never shown over a slot the class has no skill in.
class AssignSkillPoint : public Engine::Component {
public:
    Player::SkillAction skillAction = Player::SkillAction::A;
    Engine::ObjectHandle assignPoint;

    void ShowAssignPointButton();
    void HideAssignPointButton();
    // Bound to the "+" button.
    void ShowSkillUpgrades();
    bool shown() const;
};

class AssignSkillPointUI : public Engine::Component {
public:
    std::vector<Engine::Handle<AssignSkillPoint>> assignSkillPoints;

    void ShowAssignPointButtons();
    void HideAssignPointButtons();
    // While a window covers the HUD.
    void CoverAssignPointButtons();
    int pointsAvailable() const { return pointsAvailable_; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    void BindCharacter();
    void OnSkillPointGained(int points);
    void OnSkillPointAssigned(Player::SkillAction skill);

    Engine::Handle<Player::Character> character_;
    int pointsAvailable_ = 0;
};

}  // namespace Duskreach::UI
