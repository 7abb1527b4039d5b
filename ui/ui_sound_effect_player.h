#pragma once
// The one place that turns interface happenings into sounds: a screen raises
// GameStaticEvents::InvokeUIActionEvent instead of playing a sound, and the inventories' own
// events are voiced here too. The sounds are the interface entries of GameResources, played
// without position through the scene's sound effect manager.
#include "engine/core/handle.h"
#include "foundation/resources/sound_effect_so.h"
#include "foundation/shared/singleton.h"
#include "foundation/shared/ui_action_type.h"

#include <string>

namespace Duskreach::Items {
class InventoryItem;
}

namespace Duskreach::UI {

class UISoundEffectPlayer : public Foundation::Singleton<UISoundEffectPlayer> {
public:
    // The sound of an action; none for None and Use.
    static const Foundation::SoundEffectSO* SoundOf(Foundation::UIActionType action);

    void PlayUIOpenSoundEffect();
    void PlayUICloseSoundEffect();
    void PlayUIEquipSoundEffect();
    void PlayUIUnequipSoundEffect();
    void PlayUIDropSoundEffect();
    void PlayUIMoveSoundEffect();
    void PlayUISelectSoundEffect();
    void PlayUIClickSoundEffect();
    void PlayUIErrorSoundEffect();
    void PlayUIConfirmSoundEffect();
    void PlayUICancelSoundEffect();
    void PlayUISwapSoundEffect();
    void PlayUIPurchaseSoundEffect();
    void PlayUISaleSoundEffect();
    void PlayUIUnsufficientSoundEffect();
    void PlayUIOpenBenchworkSoundEffect();
    void PlayUICloseBenchworkSoundEffect();
    void PlayUICharacterChangedSoundEffect();
    void PlayUIIncreaseSoundEffect();
    void PlayUIDecreaseSoundEffect();
    void PlayUISuccessSoundEffect();
    void PlayUIFailureSoundEffect();

protected:
    void OnEnable() override;

private:
    void HandleUIAction(Foundation::UIActionType action);
    void HandleItemUsed(Engine::Handle<Items::InventoryItem> item);
    void Play(const Foundation::SoundEffectSO* sound);
    void PlayAction(Foundation::UIActionType action) { Play(SoundOf(action)); }
};

}  // namespace Duskreach::UI
