#pragma once
// The town's statistics screen: the lifetime statistics of one class, chosen in a list of the
// unlocked classes (then "None"). The list is rebuilt a frame after the screen starts and at
// every unlock; the account's side is reached through the two functions the game sets.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/character_class.h"

#include <functional>
#include <vector>

namespace Duskreach::Engine {
class Dropdown;
}

namespace Duskreach::Meta {

class StatisticPanel;

class PersistentStatisticsCanvas : public Engine::Component {
public:
    // The account's unlocked classes in unlock order, and the current character's class.
    static inline std::function<std::vector<CharacterClass>()> unlockedClasses;
    static inline std::function<CharacterClass()> currentClass;

    Engine::Handle<Engine::Dropdown> characterClassDropdown;
    std::vector<Engine::Handle<StatisticPanel>> statisticsPanels;
    CharacterClass currentCharacterClass = CharacterClass::Warrior;

    void InitializeDropdown();
    void OnDropdownValueChanged(int value);
    // The previous or next entry of the list (the keys' and the gamepad's way through it).
    void Step(int delta);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

private:
    std::vector<CharacterClass> classes_;
    bool listening_ = false;
};

}  // namespace Duskreach::Meta
