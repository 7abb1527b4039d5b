#pragma once
// A blessing's sound through the scene's sound manager; nothing without one (headless worlds)
// or for a sound without a clip.
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/sound_effect_so.h"

namespace Duskreach::Passives {

inline void PlayBlessingSound(const Foundation::SoundEffectSO& sound) {
    if (sound.soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* manager = Foundation::SoundEffectManager::Instance()) manager->PlaySoundEffect(&sound);
}
inline void PlayBlessingSound(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) {
    if (sound.soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* manager = Foundation::SoundEffectManager::Instance()) manager->PlaySoundEffect(&sound, at);
}

}  // namespace Duskreach::Passives
