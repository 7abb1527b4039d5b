/*
 * Turns a source's settings into calls on the world's AudioMixer service. For playback the
 * component holds just the id of its main voice, 0 for none, and a paused flag. Play replaces that
 * voice, while one-shots start voices whose ids are not kept, so isPlaying and time answer for the
 * main voice alone. Disabling or destroying the component runs Stop.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Engine {

namespace {
AudioMixer* MixerOf(const Component& c) { return c.object().world().FindService<AudioMixer>(); }
}  // namespace

void AudioSource::SetVolume(float v) {
    def_.volume = std::clamp(v, 0.f, 1.f);
    if (AudioMixer* m = MixerOf(*this)) m->SetVoiceVolume(*this, voice_, def_.volume, def_.pitch);
}

void AudioSource::SetPitch(float p) {
    // The floor keeps pitch above zero, as resampling divides by it; the SDL backend clamps to the
    // same range.
    def_.pitch = std::clamp(p, 0.05f, 4.f);
    if (AudioMixer* m = MixerOf(*this)) m->SetVoiceVolume(*this, voice_, def_.volume, def_.pitch);
}

void AudioSource::Play() {
    AudioMixer& mixer = object().world().GetService<AudioMixer>();
    if (voice_) mixer.StopVoice(voice_);
    voice_ = 0;
    paused_ = false;
    // The old voice is already stopped here, so Play without a clip leaves silence.
    if (!def_.clip || !isActiveAndEnabled()) return;  // nothing to hear; not an error
    voice_ = mixer.StartVoice(*this, {def_.clip, def_.volume, def_.pitch, def_.loop, def_.outputGroup});
}

void AudioSource::Stop() {
    paused_ = false;
    voice_ = 0;
    if (AudioMixer* m = MixerOf(*this)) m->StopVoices(*this);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (AudioMixer* m = MixerOf(*this)) m->PauseVoices(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioMixer* m = MixerOf(*this)) m->PauseVoices(*this, false);
}

// The scale multiplies the source's volume: 0.5 at a scale of 0.5 starts at 0.25, and a scale
// above 1 counts as 1.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    object().world().GetService<AudioMixer>().StartVoice(
        *this, {std::move(clip), def_.volume * std::clamp(volumeScale, 0.f, 1.f), def_.pitch, false, def_.outputGroup});
}

bool AudioSource::isPlaying() const {
    if (!voice_ || paused_) return false;
    AudioMixer* m = MixerOf(*this);
    return m && m->IsVoicePlaying(voice_);
}

float AudioSource::time() const {
    AudioMixer* m = MixerOf(*this);
    return m && voice_ ? m->VoiceTime(voice_) : 0.f;
}

void AudioSource::OnEnable() {
    if (def_.playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace Duskreach::Engine
