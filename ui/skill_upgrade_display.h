/*
 * Declares the component behind a single choice card, which the upgrade window fills, shows and
 * animates. The window resets the card, hands it one offer with its position, and the card's
 * button then sends that offer. During closing the window uses CheckIndex to find the chosen card
 * and UpgradeCanvas to fade the rest.
 */
#pragma once
// One card of the skill upgrade window: an upgrade (its value and any malus) or a modification.
// A tap announces the choice on the player's hub; one choice locks every card.
#include "combat/skill_upgrade.h"
#include "engine/core/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/skill_action.h"

#include <cstdint>

namespace Duskreach::Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class Character;
class SkillModificationSO;
}  // namespace Duskreach::Player

namespace Duskreach::UI {

class SkillUpgradeDisplay : public Engine::Component {
public:
    // Seconds of real time the button stays locked after the card is filled.
    static constexpr float kInteractableDelay = 0.5f;

    Engine::Handle<Engine::Image> upgradeIcon;
    Engine::Handle<Engine::Text> upgradeName;
    Engine::Handle<Engine::Button> upgradeButton;
    Engine::Handle<Engine::Text> upgradeDescription;
    Engine::Handle<Engine::Text> upgradeDescriptionText;
    Engine::Handle<Engine::Text> upgradeValueText;
    Engine::Handle<Engine::Text> malusDescriptionText;
    Engine::Handle<Engine::Text> malusValueText;
    Engine::Handle<Engine::Image> backgroundImage;
    Engine::Color modificationColor{0.35f, 0.25f, 0.55f, 1.f};

    void InitializeSkillUpgrade();
    void SetSkillUpgrade(Player::SkillAction action, const Player::SkillUpgrade& upgrade, std::uint8_t index);
    void SetSkillModification(Player::SkillAction action, const Player::SkillModificationSO* modification, std::uint8_t index);
    // The card's button.
    void UpgradeSkill();
    bool CheckIndex(std::uint8_t index) const { return index_ == index; }
    bool selected() const { return selected_; }
    void SetCharacter(Player::Character* character);
    Engine::CanvasGroup* UpgradeCanvas() const { return canvasGroup_.get(); }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Tick() override;

private:
    void SetModificationDetails(const Player::SkillModificationSO& modification);
    void Selected() { selected_ = true; }
    void ArmButton();

    Engine::Handle<Player::Character> character_;
    Engine::Handle<Engine::CanvasGroup> canvasGroup_;
    std::uint8_t index_ = 0;
    Player::SkillAction skillAction_ = Player::SkillAction::None;
    // A copy of the offered upgrade, sent when skillModification_ is null.
    Player::SkillUpgrade skillUpgrade_{};
    // Not owned. When set, the pick goes out as a modification instead of an upgrade.
    const Player::SkillModificationSO* skillModification_ = nullptr;
    // Set by this card's own click or by a selection event from another card, and cleared when a
    // new offer is set.
    bool selected_ = false;
    // Seconds left until the button unlocks; negative when no countdown runs.
    float armIn_ = -1.f;
};

}  // namespace Duskreach::UI
