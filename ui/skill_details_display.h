#pragma once
// The run HUD's read-only skill panel: the class's combo, innate passive, skills A, B and C with
// their current cost, cooldown, element, conditions, unlocked modifications and accumulated
// upgrades, and the dodge.
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/skill_action.h"

#include <string>

namespace Duskreach::Abilities {
class Ability;
}
namespace Duskreach::Player {
class Character;
class CharacterDetailsSO;
struct CharacterSkillUpgrade;
}  // namespace Duskreach::Player

namespace Duskreach::UI {

class SkillDetailsDisplay : public Engine::Component {
public:
    // The toggle's keys: K, and the left stick's press on a gamepad.
    static constexpr const char* kToggleKey = "k";
    static constexpr const char* kToggleButton = "leftStickPress";

    Engine::Handle<Engine::CanvasGroup> skillDetailsCanvas;
    Engine::Handle<Engine::Image> passiveIcon, abilityAIcon, abilityBIcon, abilityCIcon, dodgeAbilityIcon;
    Engine::Handle<Engine::Text> abilityName;
    Engine::Handle<Engine::Text> skillDetailsText;
    Engine::Handle<Engine::Text> upgradesTitle;
    Engine::Handle<Engine::Text> skillUpgradesText;

    void Toggle();
    void Show();
    void Hide();
    bool isToggledOn() const { return isToggledOn_; }

    void SeeAttacksDetails();
    void SeePassiveDetails();
    void SeeSkillADetails() { FormatSkill(Player::SkillAction::A); }
    void SeeSkillBDetails() { FormatSkill(Player::SkillAction::B); }
    void SeeSkillCDetails() { FormatSkill(Player::SkillAction::C); }
    void SeeDodgeSkillDetails();

    // The blocks' pieces, also for the checks.
    static std::string HexFromValue(float value);
    static std::string AbilityMods(const Abilities::Ability& ability);
    static std::string UpgradeLines(const Player::CharacterSkillUpgrade& upgrade);

protected:
    void OnStart() override;
    void Tick() override;

private:
    // Takes the current character and its class; false when there is none yet.
    bool SetUp();
    void FormatSkill(Player::SkillAction slot);
    void Write();

    Engine::Handle<Player::Character> character_;
    const Player::CharacterDetailsSO* details_ = nullptr;
    bool isToggledOn_ = false;
    std::string skillDetailsBuilder_;
    std::string skillUpgradesBuilder_;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::UI
