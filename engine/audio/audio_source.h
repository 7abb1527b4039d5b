#pragma once
// Plays a clip through a mixer group: volume, pitch, looping, play when enabled, stop, pause
// and resume, and one-shots on top. A source without a clip plays nothing and is not an error.
// Sources follow real time (a paused game keeps its music); disabling a source stops it.
#include "engine/audio/audio_clip.h"
#include "engine/core/cloneable.h"
#include "engine/core/component.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {

struct AudioSourceDef {
    std::shared_ptr<const AudioClip> clip{};
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnEnable = false;
    std::string outputGroup = "Sounds";
};

class AudioSource : public CloneableComponent<AudioSource> {
public:
    explicit AudioSource(const AudioSourceDef& def = {}) : def_(def) {}
    AudioSource(const AudioSource& o) : CloneableComponent(o), def_(o.def_) {}

    const std::shared_ptr<const AudioClip>& clip() const { return def_.clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { def_.clip = std::move(clip); }
    float volume() const { return def_.volume; }
    void SetVolume(float v);
    float pitch() const { return def_.pitch; }
    void SetPitch(float p);
    bool loop() const { return def_.loop; }
    void SetLoop(bool loop) { def_.loop = loop; }
    bool playOnEnable() const { return def_.playOnEnable; }
    void SetPlayOnEnable(bool v) { def_.playOnEnable = v; }
    const std::string& outputGroup() const { return def_.outputGroup; }
    void SetOutputGroup(std::string group) { def_.outputGroup = std::move(group); }

    // Starts the clip from the beginning (stopping what this source played before).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at a share of the volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSourceDef def_;
    int voice_ = 0;
    bool paused_ = false;
};

}  // namespace Duskreach::Engine
