#pragma once
// The text panel of the character selection's details view: the class's base stats at level 1
// and 99, and the name and description of its attacks, innate passive, skills A to C and dodge,
// one at a time as their icon buttons are pressed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/stats.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Player {
class CharacterDetailsSO;
}

namespace Duskreach::UI {

// A stat's range from level 1 to 99 as the details view shows it: per second for the two
// regenerations, one decimal for percentage stats, whole numbers otherwise.
std::string FormatStatRange(Combat::Stats stat, float atLevel1, float atLevel99);

class CharacterDetailsUI : public Engine::Component {
public:
    struct BaseStatRow {
        Combat::Stats stat = Combat::Stats::HP;
        Engine::Handle<Engine::Text> statName;
        Engine::Handle<Engine::Text> statValue;
    };

    Engine::Handle<Engine::Text> abilityName;
    Engine::Handle<Engine::Text> abilityDescription;
    Engine::Handle<Engine::Image> passiveIcon, abilityAIcon, abilityBIcon, abilityCIcon, dodgeAbilityIcon;
    std::vector<BaseStatRow> baseStats;

    void SetCharacterDetails(std::shared_ptr<const Player::CharacterDetailsSO> details);
    void SetBaseStats();
    void SeeAttacksDetails();
    void SeePassiveDetails();
    void SeeSkillADetails();
    void SeeSkillBDetails();
    void SeeSkillCDetails();
    void SeeDodgeSkillDetails();

private:
    void SeeSkill(int action);
    void Show(const std::string& name, const std::string& description);

    std::shared_ptr<const Player::CharacterDetailsSO> _details;
};

}  // namespace Duskreach::UI
