/*
 * Keeps a count of unspent skill points and turns it into the visibility of each slot's "+"
 * object. AssignSkillPointUI binds to the player's character, reads the starting count from the
 * skill book, then follows the gained and assigned events. It passes each change to its
 * AssignSkillPoint entries, which have the last word on their own slot. Pressing a "+" only asks
 * the skill book for an upgrade; the count moves later, when the assigned event arrives.
 */
#include "ui/assign_skill_point_ui.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"

#include <limits>

namespace Duskreach::UI {

// ---- one slot's "+" ---------------------------------------------------------------------------

bool AssignSkillPoint::shown() const {
    const Engine::Object* plus = assignPoint.get();
    return plus && plus->activeSelf();
}

void AssignSkillPoint::ShowAssignPointButton() {
    const Player::Character* c = Foundation::Utils::Character();
    const Player::CharacterSkillManager* book = c ? c->skillManager.get() : nullptr;
    if (Engine::Object* plus = assignPoint.get()) plus->SetActive(book && book->HasSkill(skillAction));
}

void AssignSkillPoint::HideAssignPointButton() {
    if (Engine::Object* plus = assignPoint.get()) plus->SetActive(false);
}

// A press is ignored while the "+" is hidden or there is no skill book. The skill's own limit is
// tested before the upgrade, so a maxed skill gives feedback text and leaves the count as it was.
void AssignSkillPoint::ShowSkillUpgrades() {
    const Player::Character* c = Foundation::Utils::Character();
    Player::CharacterSkillManager* book = c ? c->skillManager.get() : nullptr;
    if (!book || !shown()) return;
    if (!book->CanUpgradeSkill(skillAction)) {
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            hub->InvokeSpawnFeedbackTextEvent(Foundation::Utils::LocalizeString("UpgradeLimit", "Table_Stats"));
        return;
    }
    book->UpgradeSkill(skillAction);
}

// ---- the count ----------------------------------------------------------------------------------

void AssignSkillPointUI::OnEnable() {
    // Dropping the handle defeats the same-character test in BindCharacter, so the count is read
    // afresh on each enable.
    character_ = nullptr;
    BindCharacter();
}

void AssignSkillPointUI::OnStart() {
    if (pointsAvailable_ > 0)
        ShowAssignPointButtons();
    else
        HideAssignPointButtons();
}

// The HUD may come before the character: its hub is taken once it is there.
void AssignSkillPointUI::Tick() { BindCharacter(); }

void AssignSkillPointUI::BindCharacter() {
    Player::Character* c = Foundation::Utils::Character();
    if (!c || c == character_.get()) return;
    character_ = c;
    if (Player::CharacterEvents* events = c->characterEvents.get()) {
        Keep(events->OnSkillPointGained.Subscribe(this, &AssignSkillPointUI::OnSkillPointGained));
        Keep(events->OnSkillPointAssigned.Subscribe(this, &AssignSkillPointUI::OnSkillPointAssigned));
    }
    const Player::CharacterSkillManager* book = c->skillManager.get();
    // Clamped at zero because OnSkillPointGained subtracts the count from the int maximum, which a
    // negative count would overflow.
    pointsAvailable_ = book ? std::max(book->GetAvailableSkillUpgrades(), 0) : 0;
    if (pointsAvailable_ > 0) ShowAssignPointButtons();
}

void AssignSkillPointUI::OnSkillPointGained(int points) {
    // The room left is tested before adding, so the sum saturates instead of overflowing: with 2
    // held and 1 gained the result is 3.
    if (points > 0) pointsAvailable_ = points > std::numeric_limits<int>::max() - pointsAvailable_ ? std::numeric_limits<int>::max()
                                                                                                  : pointsAvailable_ + points;
    ShowAssignPointButtons();
}

void AssignSkillPointUI::OnSkillPointAssigned(Player::SkillAction) {
    --pointsAvailable_;
    HideAssignPointButtons();
}

void AssignSkillPointUI::ShowAssignPointButtons() {
    if (pointsAvailable_ <= 0) return;
    for (const auto& point : assignSkillPoints)
        if (AssignSkillPoint* p = point.get()) p->ShowAssignPointButton();
}

void AssignSkillPointUI::HideAssignPointButtons() {
    if (pointsAvailable_ > 0) return;
    // Brings a count that went to -1 on an assignment at zero back into range.
    pointsAvailable_ = 0;
    CoverAssignPointButtons();
}

// Leaves the count alone, so a later ShowAssignPointButtons can bring the buttons back.
void AssignSkillPointUI::CoverAssignPointButtons() {
    for (const auto& point : assignSkillPoints)
        if (AssignSkillPoint* p = point.get()) p->HideAssignPointButton();
}

}  // namespace Duskreach::UI
