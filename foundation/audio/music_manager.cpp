#include "foundation/audio/music_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/audio/audio_levels.h"
#include "foundation/audio/audio_snapshots.h"
#include "foundation/resources/game_resources.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Foundation {

void MusicManager::OnCreate() {
    Singleton::OnCreate();
    Engine::AudioSource* source = object().GetComponent<Engine::AudioSource>();
    if (!source) source = &object().AddComponent<Engine::AudioSource>();
    source->SetOutputGroup(AudioSnapshots::MusicGroup());
    source_ = source;
    AudioSnapshots::Ensure(object().world());
    // Nothing is heard until a track is played.
    TransitionTo(AudioSnapshots::OffSnapshot(), 0.f);
}

void MusicManager::OnEnable() {
    Keep(GameStaticEvents::OnSettingsValueChanged.Subscribe(this, &MusicManager::HandleSettingsValueChanged));
}

void MusicManager::OnStart() {
    const GameSettings* settings = GameSettings::TryInstance();
    ChangeMusicVolume(settings ? settings->GetValueSetting(SettingsType::MusicVolume) : musicVolume);
}

void MusicManager::HandleSettingsValueChanged(SettingsType type, int value) {
    if (type == SettingsType::MusicVolume) ChangeMusicVolume(value);
}

void MusicManager::ChangeMusicVolume(int level) {
    if (level > 20) return;
    if (level < 0) level = 0;
    musicVolume = level;
    object().world().GetService<Engine::AudioMixer>().SetFloat(kMixerParameter, MixerDecibelsForLevel(level));
}

void MusicManager::TransitionTo(const std::string& snapshot, float seconds) {
    object().world().GetService<Engine::AudioMixer>().TransitionTo(snapshot, seconds);
}

void MusicManager::PlayMusic(const MusicTrackSO& track, float fadeOutTime, float fadeInTime) {
    // A change under way stops with its fades, so that it never goes on to its own track.
    change_.Kill();
    change_ = Engine::Routines::Start(*this, ChangeMusic(track, fadeOutTime, fadeInTime));
}

Engine::Routine MusicManager::ChangeMusic(MusicTrackSO track, float fadeOutTime, float fadeInTime) {
    fadeOut_.Kill();
    fadeIn_.Kill();
    if (track.musicClip == currentAudioClip_ && track.musicClip == playingClip_) {
        if (!towardsLow_) {
            co_await Engine::NextFrame();  // the music already playing goes on
            co_return;
        }
        // A change away from it was called off in its fade-out: the same music comes back up.
        towardsLow_ = false;
        TransitionTo(AudioSnapshots::FullSnapshot(), fadeInTime);
        co_await Engine::WaitSeconds(fadeInTime);
        co_return;
    }
    // The same clip asked for again while its change was stopped before the fade-in: the mixer
    // is already on its way down, so only the fade-in is left to do.
    const bool fadeOutLeft = track.musicClip != currentAudioClip_;
    currentAudioClip_ = track.musicClip;
    if (fadeOutLeft) {
        fadeOut_ = Engine::Routines::Start(*this, FadeOut(fadeOutTime));
        // Awaited into a variable: g++ 12 mis-compiles a co_await inside an if condition.
        const bool fadedOut = co_await fadeOut_;
        if (!fadedOut) co_return;
    }
    fadeIn_ = Engine::Routines::Start(*this, FadeIn(track, fadeInTime));
    const bool fadedIn = co_await fadeIn_;
    if (!fadedIn) co_return;
    co_await Engine::NextFrame();
}

Engine::Routine MusicManager::FadeOut(float seconds) {
    towardsLow_ = true;
    TransitionTo(AudioSnapshots::LowSnapshot(), seconds);
    co_await Engine::WaitSeconds(seconds);
}

Engine::Routine MusicManager::FadeIn(MusicTrackSO track, float seconds) {
    if (Engine::AudioSource* source = source_.get()) {
        source->SetClip(AudioClips::Get(track.musicClip));
        source->SetVolume(track.musicVolume);
        source->SetLoop(track.loop);
        source->Play();
    }
    playingClip_ = track.musicClip;
    towardsLow_ = false;
    TransitionTo(AudioSnapshots::FullSnapshot(), seconds);
    co_await Engine::WaitSeconds(seconds);
}

void MusicManager::StopMusic() {
    if (Engine::AudioSource* source = source_.get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    playingClip_.clear();
}

void MusicManager::PauseMusic() {
    if (Engine::AudioSource* source = source_.get()) source->Pause();
}

void MusicManager::ResumeMusic() {
    if (Engine::AudioSource* source = source_.get()) source->UnPause();
}

}  // namespace Duskreach::Foundation
