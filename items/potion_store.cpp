/*
 * Keeps the count of one potion type for a HUD button and drives its text, overlay and cooldown.
 * Pickup and use events arrive through the subscriptions made in OnCreate and are filtered by
 * type. Drinking lowers the count and starts a routine that blocks further drinking until it ends.
 * While onCooldown is set the routine alone drives the overlay, so the other methods update the
 * count text and leave the fill to it.
 */
#include "items/potion_store.h"

#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/game_static_events.h"
#include "items/inventories_manager.h"
#include "items/potion.h"

#include <algorithm>
#include <fmt/format.h>

namespace Duskreach::Items {

using Foundation::GameStaticEvents;

// The store listens from its making to its end, also while a screen hides the HUD.
void PotionStore::OnCreate() {
    Keep(GameStaticEvents::OnPotionPickup.Subscribe(this, &PotionStore::AddPotion));
    Keep(GameStaticEvents::OnPotionUsed.Subscribe(this, &PotionStore::UsePotionHandler));
}

void PotionStore::OnStart() {
    if (Engine::Text* text = potionCooldownText.get()) text->SetText("");
    if (!onCooldown) SetOverlayFill(currentQuantity <= 0 ? 1.f : 0.f);
    // Applies a definition that was assigned straight to the field, so type, icon and count match
    // it before stored potions are added.
    if (potion) SetPotion(potion);
    if (takeStoredPotions) TakeStoredPotions();
}

void PotionStore::TakeStoredPotions() {
    InventoriesManager* inventories = InventoriesManager::TryInstance();
    if (!potion || !inventories) return;
    const int room = MaxQuantity() - currentQuantity;
    // With a maximum of 10, 7 held and 5 stored, the room is 3: three move over and two stay
    // stored.
    const int taken = std::min(room, inventories->QuantityInInventory(potion->ItemID));
    // Taken out first: a count that could not be removed is not added.
    if (taken <= 0 || !inventories->RemoveItem(potion->ItemID, taken)) return;
    AddPotion(potionType, taken);
}

// Until a definition is set, 99 serves as the cap.
int PotionStore::MaxQuantity() const { return potion ? potion->MaxQuantity() : 99; }

void PotionStore::SetPotion(std::shared_ptr<const Potion> definition) {
    potion = std::move(definition);
    if (potion) potionType = potion->GetPotionType();
    // No pictures: the icon is the potion's colour, red for health, blue for mana.
    if (Engine::Image* icon = potionIcon.get())
        icon->SetColor(potionType == PotionType::HealthPotion ? Engine::Color{0.85f, 0.2f, 0.25f, 1.f}
                                                              : Engine::Color{0.25f, 0.45f, 0.95f, 1.f});
    ShowCount();
}

void PotionStore::AddPotion(PotionType type, int quantity) {
    if (type != potionType) return;
    currentQuantity = std::clamp(currentQuantity + quantity, 0, MaxQuantity());
    ShowCount();
    // A full overlay marks an empty store, a clear one a potion ready to drink.
    if (!onCooldown) SetOverlayFill(currentQuantity <= 0 ? 1.f : 0.f);
}

void PotionStore::SetQuantity(int quantity) {
    currentQuantity = std::clamp(quantity, 0, MaxQuantity());
    ShowCount();
    if (!onCooldown) SetOverlayFill(currentQuantity <= 0 ? 1.f : 0.f);
}

void PotionStore::UsePotionHandler(PotionType type) {
    if (type == potionType) UsePotion();
}

void PotionStore::UsePotion() {
    if (!potion || onCooldown || currentQuantity <= 0) return;
    // A copy: Use is the definition's rule and keeps nothing.
    Potion drink(*potion);
    // The result is not looked at: the count falls and the cooldown starts whatever Use returns.
    drink.Use();
    if (!potion->useSoundEffect.empty())
        if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) {
            const Foundation::SoundEffectSO sound{potion->useSoundEffect, 0.95f, 1.05f, 0.8f, false};
            sounds->PlaySoundEffect(&sound);
        }
    currentQuantity = std::clamp(currentQuantity - 1, 0, MaxQuantity());
    ShowCount();
    const InventoriesManager* inventories = InventoriesManager::TryInstance();
    // The reduction is read at each drink, so a change counts from the next potion on and leaves a
    // running cooldown alone.
    const float seconds = CooldownSeconds(potion->ActionItemCd(), inventories ? inventories->PotionCdReduction : 0.f);
    // Set before the routine starts, so that the routine's own reset to false comes after it.
    onCooldown = true;
    cooldown_ = Engine::Routines::Start(*this, Cooldown(this, seconds));
}

float PotionStore::CooldownSeconds(float cooldown, float reduction) {
    // A reduction of 0.3 turns 10 seconds into 7. At 1 or more the cooldown is 0, and a negative
    // reduction cannot lengthen it.
    return cooldown * std::clamp(1.f - reduction, 0.f, 1.f);
}

// Takes a handle because the store can end while the routine waits for a frame; it is resolved
// again after each wait. With 0 seconds the loop is skipped, and with it the division by seconds.
Engine::Routine PotionStore::Cooldown(Engine::Handle<PotionStore> self, float seconds) {
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await Engine::NextFrame();
        PotionStore* s = self.get();
        if (!s) co_return;
        elapsed += Engine::Time::deltaTime();
        if (Engine::Text* text = s->potionCooldownText.get()) text->SetText(fmt::format("{:.1f}", std::max(0.f, seconds - elapsed)));
        // After 2 of 8 seconds the text reads 6.0 and the overlay is at 0.75.
        s->SetOverlayFill(1.f - std::min(1.f, elapsed / seconds));
    }
    PotionStore* s = self.get();
    if (!s) co_return;
    s->onCooldown = false;
    if (Engine::Text* text = s->potionCooldownText.get()) text->SetText("");
    // The count may have changed during the cooldown, so the resting fill is worked out afresh.
    s->SetOverlayFill(s->currentQuantity <= 0 ? 1.f : 0.f);
}

void PotionStore::ShowCount() {
    if (Engine::Text* text = potionCountText.get()) text->SetText(std::to_string(currentQuantity));
}

void PotionStore::SetOverlayFill(float fill) {
    if (Engine::Image* image = overlay.get()) image->SetFillAmount(fill);
}

}  // namespace Duskreach::Items
