/*
 * Turns interface actions and inventory events into sound requests. Most paths name a
 * UIActionType, which SoundOf maps to an entry of GameResources and Play hands to the sound effect
 * manager. Opening or closing the bag and using an item skip that mapping and pick their sound
 * directly, since the action alone can't tell which bag or item is meant. Play is the single exit,
 * so a missing sound or manager is dealt with there.
 */
#include "ui/ui_sound_effect_player.h"

#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"

namespace Duskreach::UI {

using Foundation::GameResources;
using Foundation::SoundEffectSO;
using Foundation::UIActionType;
using Items::InventoryEvents;

// The returned pointer refers into the GameResources instance, so the caller does not own it.
// There is no default case, which lets a compiler warn when a new enumerator is left out.
const SoundEffectSO* UISoundEffectPlayer::SoundOf(UIActionType action) {
    const GameResources& r = GameResources::Instance();
    switch (action) {
        case UIActionType::Open: return &r.uiOpen;
        case UIActionType::Close: return &r.uiClose;
        case UIActionType::Equip: return &r.uiEquip;
        case UIActionType::Unequip: return &r.uiUnequip;
        case UIActionType::Drop: return &r.uiDrop;
        case UIActionType::Move: return &r.uiMove;
        case UIActionType::Select: return &r.uiSelect;
        case UIActionType::Click: return &r.uiClick;
        case UIActionType::Error: return &r.uiError;
        case UIActionType::Confirm: return &r.uiConfirm;
        case UIActionType::Cancel: return &r.uiCancel;
        case UIActionType::Swap: return &r.uiSwap;
        case UIActionType::Purchase: return &r.uiPurchase;
        // The same sound as a skill refused for lack of mana.
        case UIActionType::Unsufficient: return &r.notEnoughMana;
        case UIActionType::OpenBenchwork: return &r.uiOpenBenchwork;
        case UIActionType::CloseBenchwork: return &r.uiCloseBenchwork;
        case UIActionType::CharacterChanged: return &r.uiCharacterChanged;
        case UIActionType::Increase: return &r.uiIncrease;
        case UIActionType::Decrease: return &r.uiDecrease;
        case UIActionType::Sale: return &r.uiSale;
        case UIActionType::Success: return &r.uiSuccess;
        case UIActionType::Failure: return &r.uiFailure;
        // Use has no fixed sound here because HandleItemUsed chooses it from the item; raising Use
        // as an action is therefore silent.
        case UIActionType::None:
        case UIActionType::Use: return nullptr;
    }
    // Reached only by a value that matches none of the cases, which is then silent as well.
    return nullptr;
}

// These subscriptions add to each other: a screen that raises Move for a step that also fires
// OnMoved requests the move sound twice.
void UISoundEffectPlayer::OnEnable() {
    Keep(Foundation::GameStaticEvents::OnUIAction.Subscribe(this, &UISoundEffectPlayer::HandleUIAction));
    // The item, name and number are dropped, as each selection sounds the same.
    Keep(InventoryEvents::OnSelected.Subscribe([this](Engine::Handle<Items::InventoryItem>, const std::string&, int) {
        PlayUISelectSoundEffect();
    }));
    Keep(InventoryEvents::OnMoved.Subscribe([this](const std::string&) { PlayUIMoveSoundEffect(); }));
    // This handler needs the item itself, because the sound can differ from one item to the next.
    Keep(InventoryEvents::OnItemUsed.Subscribe(this, &UISoundEffectPlayer::HandleItemUsed));
    Keep(InventoryEvents::OnItemEquipped.Subscribe([this](const std::string&) { PlayUIEquipSoundEffect(); }));
    Keep(InventoryEvents::OnDropped.Subscribe([this](const std::string&) { PlayUIDropSoundEffect(); }));
    Keep(InventoryEvents::OnError.Subscribe([this](const std::string&) { PlayUIErrorSoundEffect(); }));
    // Other inventories' windows raise Open and Close themselves.
    Keep(InventoryEvents::OnOpened.Subscribe([this](const std::string& name) {
        // The event carries the inventory's name, and only the bag's name gets a sound here.
        if (name == Foundation::Settings::bagInventory) Play(&GameResources::Instance().uiBagOpen);
    }));
    Keep(InventoryEvents::OnClosed.Subscribe([this](const std::string& name) {
        if (name == Foundation::Settings::bagInventory) Play(&GameResources::Instance().uiBagClose);
    }));
}

void UISoundEffectPlayer::HandleUIAction(UIActionType action) { PlayAction(action); }

// Ends in one of three ways: the item's own clip, silence, or the general use sound.
void UISoundEffectPlayer::HandleItemUsed(Engine::Handle<Items::InventoryItem> item) {
    // The cast gives null for an item that is not an InventoryUnit, and for a null pointer; both
    // fall through to the general use sound at the end.
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(item.get());
    if (unit && unit->UseCustomSoundEffect()) {
        // An item that asks for its own sound and has none stays silent.
        if (unit->useSoundEffect.empty()) return;
        // Wraps the bare clip so it can go through Play like the others; fields not named keep
        // their defaults. The object is a local, so the pointer passed on is valid only until this
        // block returns.
        const SoundEffectSO own{.soundEffectClip = unit->useSoundEffect};
        Play(&own);
        return;
    }
    Play(&GameResources::Instance().uiUse);
}

// Accepts null, which is how actions without a sound pass through PlayAction harmlessly.
void UISoundEffectPlayer::Play(const SoundEffectSO* sound) {
    if (!sound) return;
    // The manager is looked up on each call rather than stored, so a sound requested while there
    // is none is dropped, not queued.
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(sound);
}

// Each of these methods is a fixed-action shortcut through PlayAction, so changing an entry in
// SoundOf changes both the raised action and the direct call. None and Use have no shortcut.
void UISoundEffectPlayer::PlayUIOpenSoundEffect() { PlayAction(UIActionType::Open); }
void UISoundEffectPlayer::PlayUICloseSoundEffect() { PlayAction(UIActionType::Close); }
void UISoundEffectPlayer::PlayUIEquipSoundEffect() { PlayAction(UIActionType::Equip); }
void UISoundEffectPlayer::PlayUIUnequipSoundEffect() { PlayAction(UIActionType::Unequip); }
void UISoundEffectPlayer::PlayUIDropSoundEffect() { PlayAction(UIActionType::Drop); }
void UISoundEffectPlayer::PlayUIMoveSoundEffect() { PlayAction(UIActionType::Move); }
void UISoundEffectPlayer::PlayUISelectSoundEffect() { PlayAction(UIActionType::Select); }
void UISoundEffectPlayer::PlayUIClickSoundEffect() { PlayAction(UIActionType::Click); }
void UISoundEffectPlayer::PlayUIErrorSoundEffect() { PlayAction(UIActionType::Error); }
void UISoundEffectPlayer::PlayUIConfirmSoundEffect() { PlayAction(UIActionType::Confirm); }
void UISoundEffectPlayer::PlayUICancelSoundEffect() { PlayAction(UIActionType::Cancel); }
void UISoundEffectPlayer::PlayUISwapSoundEffect() { PlayAction(UIActionType::Swap); }
void UISoundEffectPlayer::PlayUIPurchaseSoundEffect() { PlayAction(UIActionType::Purchase); }
void UISoundEffectPlayer::PlayUISaleSoundEffect() { PlayAction(UIActionType::Sale); }
// Ends up at the notEnoughMana entry, so replacing that sound changes this one too.
void UISoundEffectPlayer::PlayUIUnsufficientSoundEffect() { PlayAction(UIActionType::Unsufficient); }
void UISoundEffectPlayer::PlayUIOpenBenchworkSoundEffect() { PlayAction(UIActionType::OpenBenchwork); }
void UISoundEffectPlayer::PlayUICloseBenchworkSoundEffect() { PlayAction(UIActionType::CloseBenchwork); }
void UISoundEffectPlayer::PlayUICharacterChangedSoundEffect() { PlayAction(UIActionType::CharacterChanged); }
void UISoundEffectPlayer::PlayUIIncreaseSoundEffect() { PlayAction(UIActionType::Increase); }
void UISoundEffectPlayer::PlayUIDecreaseSoundEffect() { PlayAction(UIActionType::Decrease); }
void UISoundEffectPlayer::PlayUISuccessSoundEffect() { PlayAction(UIActionType::Success); }
void UISoundEffectPlayer::PlayUIFailureSoundEffect() { PlayAction(UIActionType::Failure); }

}  // namespace Duskreach::UI
