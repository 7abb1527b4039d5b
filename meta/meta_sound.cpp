/*
 * Plays an effect's clip once on the given object, adding an audio source if it has none, and does
 * nothing when the effect names no clip or the clip cannot be had.
 */
#include "meta/meta_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "foundation/audio/audio_clips.h"

namespace Duskreach::Meta {

void PlayMetaSound(Engine::Object& on, const Foundation::SoundEffectSO& sound) {
    if (sound.soundEffectClip.empty()) return;
    auto clip = Foundation::AudioClips::Get(sound.soundEffectClip);
    if (!clip) return;
    Engine::AudioSource* source = on.GetComponent<Engine::AudioSource>();
    if (!source) source = &on.AddComponent<Engine::AudioSource>();
    source->PlayOneShot(std::move(clip), sound.soundEffectVolume);
}

}  // namespace Duskreach::Meta
