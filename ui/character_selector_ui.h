#pragma once
// One class card of the character selection: name, figure, the five ratings as bars, the
// class's elements, and either the unlock button with its Rozuvov price or the unlocked badge.
// A card with an empty characterId shows whatever class it is given (the details view's card).
#include "combat/element_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Button;
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Player {
class CharacterDetailsSO;
struct CharacterTraits;
}  // namespace Duskreach::Player

namespace Duskreach::UI {

class CharacterSelectorUI : public Engine::Component {
public:
    struct ElementIcon {
        Combat::ElementType element = Combat::ElementType::None;
        Engine::ObjectHandle elementIcon;
    };

    std::string characterId;
    Engine::Handle<Engine::Text> characterName;
    Engine::Handle<Engine::Image> characterIcon;
    Engine::Handle<Engine::Button> unlockWithRozuvovButton;
    Engine::Handle<Engine::Text> rozuvovPrice;
    Engine::ObjectHandle unlockedButton;
    Engine::Handle<Engine::Image> offenseTraitBar, defenseTraitBar, sustainabilityTraitBar, versatilityTraitBar,
        mobilityTraitBar;
    std::vector<ElementIcon> classElements;

    void SetCharacterSelector(bool unlocked);
    void SetCharacterSelector(const Player::CharacterDetailsSO& details);
    void SetTraitBars(const Player::CharacterTraits& traits);
    void SetElements(const std::vector<Combat::ElementType>& elements);
    void SeeCharacterDetails();
    void UnlockWithRozuvovRequest();

    const std::string& CharacterId() const { return characterId; }
    // The class shown; empty until the card is first drawn.
    const std::string& shownId() const { return _characterId; }
    int unlockCost() const { return _rozuvovUnlockCost; }

protected:
    void OnEnable() override;

private:
    void Draw(const Player::CharacterDetailsSO& details, bool unlocked);
    void HandleCharacterUnlocked(const std::string& id);

    int _rozuvovUnlockCost = 0;
    std::string _characterId;
    std::string shownName_;
};

}  // namespace Duskreach::UI
