#pragma once
// A health or mana potion: restores a share of the character's maximum.
#include "foundation/shared/potion_type.h"
#include "items/inventory_unit.h"

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Items {

class Potion : public ActionItem {
public:
    PotionType potionType = PotionType::HealthPotion;
    // Percent of the maximum.
    float restoreAmount = 0.f;
    std::shared_ptr<const Abilities::ImpactEffectSO> useVfx;

    PotionType GetPotionType() const { return potionType; }
    // restoreAmount x maximum x 0.01 in single precision, rounded half to even.
    static int RestoredPoints(float restoreAmount, int maximum);

    bool Use() override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<Potion>(*this); }
    const char* TypeName() const override { return "Potion"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
