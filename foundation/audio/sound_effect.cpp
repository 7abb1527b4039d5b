/*
 * Prepares one pooled audio source for a sound and registers the template such objects are made
 * from. SetSound only fills in the source; the sound starts when the object is activated
 * afterwards, so that order matters. TestSoundEffect instead starts the source itself.
 */
#include "foundation/audio/sound_effect.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/audio/audio_snapshots.h"
#include "foundation/pools/prefabs.h"

#include <algorithm>

namespace Duskreach::Foundation {

float SoundEffect::VolumeAt(const SoundEffectSO& sound, float squaredDistance) {
    if (squaredDistance <= 32.f) return sound.soundEffectVolume;
    // Halfway at a squared distance of 144: (144 - 32) / 224 is 0.5, so half the asset's volume is
    // left. From 256 on the min holds the factor at zero instead of letting it turn negative.
    return sound.soundEffectVolume * (1.f - std::min((squaredDistance - 32.f) / 224.f, 1.f));
}

void SoundEffect::OnCreate() {
    if (!audioSource) audioSource = object().GetComponent<Engine::AudioSource>();
}

void SoundEffect::SetSound(const SoundEffectSO& sound, float squaredDistance) {
    // Counted even when there is no source, since each call marks a new use of the object.
    ++plays_;
    Engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->SetVolume(VolumeAt(sound, squaredDistance));
    source->SetPitch(Engine::Random::Range(sound.soundEffectPitchRandomVariationMin, sound.soundEffectPitchRandomVariationMax));
    source->SetClip(AudioClips::Get(sound.soundEffectClip));
    source->SetLoop(sound.soundEffectLoop);
}

// Leaves the loop flag and the play count as they were.
void SoundEffect::TestSoundEffect(const SoundEffectSO& sound) {
    Engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->SetVolume(sound.soundEffectVolume);
    source->SetPitch(Engine::Random::Range(sound.soundEffectPitchRandomVariationMin, sound.soundEffectPitchRandomVariationMax));
    source->SetClip(AudioClips::Get(sound.soundEffectClip));
    source->Play();
}

void SoundEffect::RegisterTemplate() {
    Engine::ComponentTypes::Register<SoundEffect>(kTypeName);
    // Keeps a second manager's start from registering the template again.
    if (Prefabs::IsRegistered(kTypeName)) return;
    Prefabs::Register(kTypeName, [](Engine::Object& root, const Engine::Asset&) {
        Engine::AudioSourceDef def;
        def.playOnEnable = true;
        def.outputGroup = AudioSnapshots::SoundsGroup();
        // Added ahead of SoundEffect, whose OnCreate looks for a source on the same object.
        root.AddComponent<Engine::AudioSource>(def);
        root.AddComponent<SoundEffect>();
    });
}

}  // namespace Duskreach::Foundation
