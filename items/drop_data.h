#pragma once
// A pickup definition: the item it stands for, how it looks, how it pops out of the body and
// flies to the player, and the effect it applies when collected. Designer asset type "DropData".
#include "combat/animation_curve.h"
#include "combat/drop.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Items {

class PickupEffect;

class DropData {
public:
    std::string dropId;
    Engine::Sprite pickupIcon{.name = "Pickup", .shape = Engine::Shape::Circle, .size = {0.35f, 0.35f}};
    std::string pickupMaterial;
    float dimensions = 1.f;
    bool moveTowardsPicker = true;
    bool hasTrail = false;
    bool hasGlowVfx = false;
    bool rarityColor = false;
    bool modifySpriteColor = true;
    int pickQuantity = 1;
    bool pickableIfInventoryFull = false;
    bool disableWhenDepleted = false;
    bool pickedInInventory = false;
    float pickupDistance = 5.f;
    float pickupAcceleration = 0.25f;
    float speed = 2.f;
    Combat::AnimationCurve animCurve;
    float heightY = 1.5f;
    float popupDuration = 1.f;
    float lifetime = 30.f;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;
    bool hasShadow = true;
    Engine::Vec3 shadowPosition{0.f, -0.15f, 0.f};
    Engine::Vec3 shadowScale{1.f, 1.f, 1.f};
    std::shared_ptr<const PickupEffect> pickupEffect;
};

// Missing fields keep their defaults; "impactEffect" is an asset address and "pickupEffect" an
// object naming its "kind".
void from_json(const Engine::Json& json, DropData& data);

// The drop table at an address (type "DropConfigSO"), each row's "pickup" the address of a
// DropData; none, logged, when it cannot be read. Tables are read once and shared.
std::shared_ptr<const DropConfigSO> LoadDropConfig(std::string_view address);
// Reads every drop table of the data, so that no fight builds one at an enemy's spawn.
void PrepareDropConfigs();

}  // namespace Duskreach::Items
