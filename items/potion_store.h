#pragma once
// A run HUD button holding the count of one potion type: pickups and the restored run record add
// to it, the potion command drinks one and starts the potion's cooldown (on scaled time, so a
// paused game holds it). The count stays within 0 and the potion's maximum.
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/potion_type.h"

#include <memory>

namespace Duskreach::Items {

class Potion;

class PotionStore : public Engine::Component {
public:
    PotionType potionType = PotionType::HealthPotion;
    std::shared_ptr<const Potion> potion;
    Engine::Handle<Engine::Image> potionIcon;
    Engine::Handle<Engine::Text> potionCountText;
    Engine::Handle<Engine::Text> potionCooldownText;
    Engine::Handle<Engine::Image> overlay;

    int currentQuantity = 0;
    bool onCooldown = false;
    // At the start the potions bought and kept in storage come into the store, up to its maximum.
    bool takeStoredPotions = false;

    void SetPotion(std::shared_ptr<const Potion> definition);
    void AddPotion(PotionType type, int quantity);
    void UsePotionHandler(PotionType type);
    void UsePotion();
    int GetPotionQuantity() const { return currentQuantity; }
    // The restored run record's count, clamped like any other.
    void SetQuantity(int quantity);
    // Moves stored potions of this type into the store; what does not fit stays stored.
    void TakeStoredPotions();
    int MaxQuantity() const;
    // The cooldown with the account's reduction: cooldown x clamp(1 - reduction, 0, 1).
    static float CooldownSeconds(float cooldown, float reduction);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static Engine::Routine Cooldown(Engine::Handle<PotionStore> self, float seconds);
    void ShowCount();
    void SetOverlayFill(float fill);
    Engine::RoutineHandle cooldown_;
};

}  // namespace Duskreach::Items
