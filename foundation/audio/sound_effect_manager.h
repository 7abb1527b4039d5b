#pragma once
// The scene's sound effects, played on pooled sound objects (pool "SoundEffect"), plainly or
// with a volume that falls off with the distance from the listener: the player character when
// there is one, else the manager itself. The sound level follows the SoundVolume setting.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/singleton.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <string_view>

namespace Duskreach::Foundation {

class SoundEffect;

class SoundEffectManager : public Singleton<SoundEffectManager> {
public:
    static constexpr const char* kMixerParameter = "soundsVolume";
    static constexpr const char* kPoolKey = "SoundEffect";
    // The clips made when the manager starts.
    static constexpr const char* kPreloadLabel = "Sfx";
    // Past this squared distance (16 units) a positional sound is not played at all.
    static constexpr float kAudibleSquaredDistance = 256.f;

    // The level last applied, 0..20.
    int soundsVolume = 8;

    // Positional: the volume falls with the distance from the listener.
    void PlaySoundEffect(const SoundEffectSO* sound, Engine::Vec3 position);
    void PlaySoundEffect(const SoundEffectSO* sound);
    // Routines for the caller to run and to kill when the sound must stop; each repetition
    // plays on a new pooled object. An asset that does not loop ends it at once, with a warning.
    Engine::Routine PlaySoundEffectOnLoop(const SoundEffectSO* sound);
    Engine::Routine PlaySoundEffectOnLoop(const SoundEffectSO* sound, Engine::Vec3 position);
    // Clamped to 0..20.
    void ChangeSoundVolume(int level);

    Engine::Vec3 listenerPosition() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleSettingsValueChanged(SettingsType type, int value);
    void HandleGameEvent(std::string_view name);
    void FindListener();
    void Play(const SoundEffectSO& sound, float squaredDistance);
    Engine::Routine ReturnAfter(Engine::Handle<SoundEffect> effect, unsigned play, float seconds);
    Engine::Routine Loop(std::optional<SoundEffectSO> sound, std::optional<Engine::Vec3> position);

    Engine::ObjectHandle playerTransform_;
};

}  // namespace Duskreach::Foundation
