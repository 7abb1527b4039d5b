#pragma once
// A pooled sound object: one audio source that starts when the object is switched on. The
// object stands at the scene origin; the distance to the listener only sets the volume: full
// up to a squared distance of 32, falling linearly to silence at 256.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/resources/sound_effect_so.h"

namespace Duskreach::Foundation {

class SoundEffect : public Engine::Component {
public:
    static constexpr const char* kTypeName = "SoundEffect";

    // The source it plays through; the one on the same object when not set.
    Engine::Handle<Engine::AudioSource> audioSource;

    static float VolumeAt(const SoundEffectSO& sound, float squaredDistance);
    // Volume, a random pitch from the asset's range, its clip and its loop flag.
    void SetSound(const SoundEffectSO& sound, float squaredDistance);
    // Counts the sounds set on this object, so that the return of one use can tell whether the
    // object has been handed to another since.
    unsigned plays() const { return plays_; }
    // Plays on the object's own source at the asset's volume and a random pitch.
    void TestSoundEffect(const SoundEffectSO& sound);

    // Registers the pooled template type "SoundEffect" (an object with a source and this).
    static void RegisterTemplate();

protected:
    void OnCreate() override;

private:
    unsigned plays_ = 0;
};

}  // namespace Duskreach::Foundation
