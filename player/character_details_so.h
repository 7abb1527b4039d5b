#pragma once
// A class asset: what a player character of one class is set up from. Its id is its address.
#include "combat/element_type.h"
#include "engine/render/sprite.h"
#include "engine/save/json.h"
#include "foundation/shared/character_class.h"
#include "foundation/resources/sound_effect_so.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
}
namespace Duskreach::Combat {
class ComboDataSO;
class EntityStatsProgressionSO;
class MovementDetailsSO;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class AnimatorController;
class Material;
}  // namespace Duskreach::Engine

namespace Duskreach::Player {

class CharacterSkillSO;

// The class's ratings on the selection screens.
struct CharacterTraits {
    std::uint8_t offensive = 0;
    std::uint8_t defensive = 0;
    std::uint8_t sustainability = 0;
    std::uint8_t versatility = 0;
    std::uint8_t mobility = 0;
};

class CharacterDetailsSO {
public:
    std::string characterID;
    Meta::CharacterClass characterClass = Meta::CharacterClass::None;
    // The generated figure of the class (the game has no art); none draws the default figure.
    std::optional<Engine::Sprite> characterSprite;
    int maxAllowedExecutablePassives = 0;
    int maxAllowedStatBoostPassives = 0;
    // The address of the class's innate passive asset; empty for a class without one.
    std::string characterInnatePassive;
    std::vector<const Combat::ComboDataSO*> attackCombos;
    // The loaded step assets attackCombos points at.
    std::vector<std::shared_ptr<const Combat::ComboDataSO>> attackComboAssets;
    float comboResetTimer = 1.f;
    float autoRange = 3.f;
    float actionCompleteTimer = 1.25f;
    // The class's level table; none gives a sheet of zeros.
    std::shared_ptr<const Combat::EntityStatsProgressionSO> statProgression;
    float staminaCapacity = 0.f;
    float staminaRechargeRate = 0.f;
    CharacterTraits characterTraits;
    std::vector<Combat::ElementType> classElements;
    // Move speed and steps; none keeps the controller's speed of 0.
    const Combat::MovementDetailsSO* movementDetails = nullptr;
    std::shared_ptr<const Combat::MovementDetailsSO> movementDetailsAsset;
    // The designer dodge; the controller runs a copy of its own.
    std::shared_ptr<const Abilities::Ability> dodgeAbility;
    float dodgeDuration = 0.25f;
    // The class's skills, one per slot; the skill book plays them.
    std::vector<std::shared_ptr<const CharacterSkillSO>> skillSet;
    // The animations of the first casts, taken back after a recast with animations of its own;
    // none keeps the animator's controller.
    std::shared_ptr<const Engine::AnimatorController> combatAnimatorController;
    // The looks of the figure while dodging, normally and at the peak of the level-up flash;
    // none draws the plain figure.
    std::shared_ptr<Engine::Material> dodgeMaterial;
    std::shared_ptr<Engine::Material> charNormalMaterial;
    std::shared_ptr<Engine::Material> onLevelUpMaterial;
    std::optional<Foundation::SoundEffectSO> deathSE;
    std::optional<Foundation::SoundEffectSO> getHitSE;
    std::optional<Foundation::SoundEffectSO> getCritHitSE;
    int rozuvovUnlockCost = 0;
};

// A class asset file: the designer fields; "attackCombos", "statProgression" and "dodgeAbility"
// as the addresses of their assets (a missing or unreadable one is logged and left out);
// "skillSet" as the addresses of "CharacterSkillSO" assets; "movementDetails" inline; a material as {"name", "floats": {property: value}, "colors":
// {property: colour}}; a sound as its record.
void from_json(const Engine::Json& json, CharacterDetailsSO& details);

}  // namespace Duskreach::Player
