/*
 * Plays sound effects on pooled objects, with a volume set by the distance to the current
 * character. Both PlaySoundEffect forms end in Play, which takes an object from the pool, sets it
 * up, activates it and starts a routine that switches it off after the clip's length. Loop repeats
 * those plays for as long as its routine runs. The listener is looked up at start and on each game
 * event, and the volume level follows the SoundVolume setting.
 */
#include "foundation/audio/sound_effect_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/audio/audio_levels.h"
#include "foundation/shared/current_character.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/audio/sound_effect.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Foundation {

void SoundEffectManager::OnCreate() {
    Singleton::OnCreate();
    // The template has to be known before the pool can make objects of this type.
    SoundEffect::RegisterTemplate();
}

void SoundEffectManager::OnEnable() {
    Keep(GameStaticEvents::OnSettingsValueChanged.Subscribe(this, &SoundEffectManager::HandleSettingsValueChanged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &SoundEffectManager::HandleGameEvent));
}

void SoundEffectManager::OnStart() {
    // Made with the scene, so that the first play of each sound in a fight reads no file.
    AudioClips::Preload(kPreloadLabel);
    FindListener();
    const GameSettings* settings = GameSettings::TryInstance();
    ChangeSoundVolume(settings ? settings->GetValueSetting(SettingsType::SoundVolume) : soundsVolume);
}

void SoundEffectManager::HandleSettingsValueChanged(SettingsType type, int value) {
    if (type == SettingsType::SoundVolume) ChangeSoundVolume(value);
}

// Any event triggers a new search, whatever its name, so a replaced character is picked up at the
// next event.
void SoundEffectManager::HandleGameEvent(std::string_view) { FindListener(); }

void SoundEffectManager::FindListener() {
    Engine::Object* character = FindCurrentCharacter().object;
    playerTransform_ = character ? Engine::ObjectHandle(character) : Engine::ObjectHandle();
}

Engine::Vec3 SoundEffectManager::listenerPosition() const {
    if (Engine::Object* player = playerTransform_.get()) return player->position();
    // Without a living character, distances are measured from the manager's own object.
    return object().position();
}

void SoundEffectManager::ChangeSoundVolume(int level) {
    // Values out of range are pulled in, not ignored: 25 is stored as 20, which gives 0 dB, and -3
    // as 0, which is silence. Level 10 gives about -6 dB.
    soundsVolume = std::clamp(level, 0, 20);
    object().world().GetService<Engine::AudioMixer>().SetFloat(kMixerParameter, MixerDecibelsForLevel(soundsVolume));
}

void SoundEffectManager::PlaySoundEffect(const SoundEffectSO* sound, Engine::Vec3 position) {
    if (!sound) {
        Engine::Log::Warning("No SoundEffectSO to play");
        return;
    }
    const float d2 = Utils::SquaredDistance(listenerPosition(), position);
    // Sounds beyond the limit are dropped before they take an object from the pool.
    if (d2 > kAudibleSquaredDistance) return;
    Play(*sound, d2);
}

void SoundEffectManager::PlaySoundEffect(const SoundEffectSO* sound) {
    if (!sound) {
        Engine::Log::Warning("No SoundEffectSO to play");
        return;
    }
    // A distance of zero gives the asset's full volume, wherever the listener stands.
    Play(*sound, 0.f);
}

void SoundEffectManager::Play(const SoundEffectSO& sound, float squaredDistance) {
    PoolManager* pools = PoolManager::Instance();
    SoundEffect* effect = pools ? pools->GetFromPool<SoundEffect>(kPoolKey, {}) : nullptr;
    // With no pool manager or no object to be had, the sound is skipped silently.
    if (!effect) return;
    // Set up before activation, because the source starts playing when its object is switched on.
    effect->SetSound(sound, squaredDistance);
    effect->object().SetActive(true);
    auto clip = AudioClips::Get(sound.soundEffectClip);
    // The current play count goes along as a stamp. If this use is number 4 and the object is
    // reused before the wait ends, the count is 5 by then and this routine leaves it alone. A
    // missing clip gives a wait of zero seconds.
    Engine::Routines::Start(*this, ReturnAfter(effect, effect->plays(), clip ? clip->length() : 0.f), {.killOnDisable = true});
}

Engine::Routine SoundEffectManager::ReturnAfter(Engine::Handle<SoundEffect> effect, unsigned play, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // A full pool may have handed the object to a newer sound meanwhile; that one returns it.
    SoundEffect* current = effect.get();
    if (current && current->plays() == play) current->object().SetActive(false);
}

Engine::Routine SoundEffectManager::PlaySoundEffectOnLoop(const SoundEffectSO* sound) {
    // The asset is copied into the routine, so the caller's pointer need not outlive this call; a
    // null one becomes an empty optional, which Loop reports when it runs.
    return Loop(sound ? std::optional<SoundEffectSO>(*sound) : std::nullopt, std::nullopt);
}

Engine::Routine SoundEffectManager::PlaySoundEffectOnLoop(const SoundEffectSO* sound, Engine::Vec3 position) {
    return Loop(sound ? std::optional<SoundEffectSO>(*sound) : std::nullopt, position);
}

Engine::Routine SoundEffectManager::Loop(std::optional<SoundEffectSO> sound, std::optional<Engine::Vec3> position) {
    if (!sound) {
        Engine::Log::Warning("No SoundEffectSO to play");
        co_return;
    }
    if (!sound->soundEffectLoop) {
        Engine::Log::Warning("Sound effect is not set to loop");
        co_return;
    }
    auto clip = AudioClips::Get(sound->soundEffectClip);
    // A clip of no length would spin within one frame; wait a frame at least.
    const float length = clip ? clip->length() : 0.f;
    // Has no end of its own: whoever runs the routine must stop it. The position stays fixed, but
    // each round measures the distance afresh, so the volume follows a moving listener, and rounds
    // out of earshot are silent while the timing goes on.
    while (true) {
        if (position)
            PlaySoundEffect(&*sound, *position);
        else
            PlaySoundEffect(&*sound);
        if (length > 0.f)
            co_await Engine::WaitSeconds(length);
        else
            co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Foundation
