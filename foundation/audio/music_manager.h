#pragma once
// The scene's music: one track at a time on the manager's own source, changed with a fade
// through the mixer's music snapshots (low while the old track fades out, full while the new
// one fades in). The music level follows the MusicVolume setting.
#include "engine/audio/audio_source.h"
#include "engine/flow/routine.h"
#include "foundation/resources/music_track_so.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/singleton.h"

#include <string>

namespace Duskreach::Foundation {

class MusicManager : public Singleton<MusicManager> {
public:
    static constexpr const char* kMixerParameter = "musicVolume";

    // The level last applied, 0..20.
    int musicVolume = 10;

    void PlayMusic(const MusicTrackSO& track, float fadeOutTime, float fadeInTime);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    // Levels above 20 are ignored; below 0 they count as 0.
    void ChangeMusicVolume(int level);

    Engine::AudioSource* source() const { return source_.get(); }
    const std::string& currentAudioClip() const { return currentAudioClip_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleSettingsValueChanged(SettingsType type, int value);
    Engine::Routine ChangeMusic(MusicTrackSO track, float fadeOutTime, float fadeInTime);
    Engine::Routine FadeOut(float seconds);
    Engine::Routine FadeIn(MusicTrackSO track, float seconds);
    void TransitionTo(const std::string& snapshot, float seconds);

    Engine::Handle<Engine::AudioSource> source_;
    std::string currentAudioClip_;
    // The clip the source was last given; it differs from the one last requested while a change
    // is on its way.
    std::string playingClip_;
    // The mixer was last sent to the low snapshot by a fade-out.
    bool towardsLow_ = false;
    Engine::RoutineHandle change_;
    Engine::RoutineHandle fadeOut_;
    Engine::RoutineHandle fadeIn_;
};

}  // namespace Duskreach::Foundation
