#pragma once
// The designer asset of one grade of a passive. Executing it on the player installs or updates
// the passive's behaviour component there; the asset itself keeps no run state.
#include "engine/save/json.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/passive_category.h"
#include "passives/passive_type.h"
#include "player/i_passive_definition.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Passives {

class PassiveAbility : public UI::IDescriptionGetter,
                       public Player::IPassiveDefinition,
                       public std::enable_shared_from_this<PassiveAbility> {
public:
    // One per grade; the key under which runs save the grade.
    std::string passiveID;
    PassiveType passiveType = PassiveType::Constant;
    std::string passiveSprite;
    Player::PassiveCategory passiveCategory = Player::PassiveCategory::None;
    bool localize = false;
    // Shared by every grade: the key of grades, slots and HUD slots.
    std::string passiveName;
    std::string passiveNameKey;
    int passiveGrade = 1;
    std::string description;

    virtual ~PassiveAbility() = default;
    // With the player object as user.
    virtual void ExecutePassiveAbility(Engine::Object& user) const = 0;
    std::string GetDescription() const override { return description; }

    const std::string& PassiveId() const override { return passiveID; }
    const std::string& PassiveName() const override { return passiveName; }
    int PassiveGrade() const override { return passiveGrade; }
    bool FillsStatBoostSlot() const override { return passiveType == PassiveType::StatBoost; }

    // Gives a blank or white-space id a new GUID; the designer tools call it before saving.
    void EnsurePassiveId();
    // The common fields of a passive asset's "data".
    void ReadCommonFields(const Engine::Json& json);
};

}  // namespace Duskreach::Passives
