/*
 * Tracks the playing voices and works out how loud they are, while the backend makes the sound.
 * StartVoice gives a voice a mixer id and a backend id; Update then advances its play time, sends
 * its gain, and drops it when the clip ends or its source is gone. A gain is the voice's volume
 * times its group's level and the master's, so changes to parameters and snapshots reach playing
 * voices at the next Update.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {
namespace {
struct Exposed {
    const char* parameter;
    const char* group;
};
// SetFloat and GetFloat use the group found for an entry without a null check, so the constructor
// must create every group named here.
constexpr Exposed kExposed[] = {{"masterVolume", AudioMixer::kMaster},
                                {"musicVolume", AudioMixer::kMusic},
                                {"soundsVolume", AudioMixer::kSounds}};
}  // namespace

AudioMixer::AudioMixer(World& world) : world_(world), backend_(std::make_unique<SilentAudio>()) {
    groups_[kMaster] = {};
    groups_[kMusic] = {};
    groups_[kSounds] = {};
    snapshots_.push_back({"Default", {}});
}

AudioMixer::~AudioMixer() {
    for (const Voice& v : voices_) backend_->Stop(v.backendId);
}

bool AudioMixer::OpenDevice() {
    if (backend_->audible()) return true;
    if (auto sdl = OpenSdlAudio()) {
        SetBackend(std::move(sdl));
        return true;
    }
    return false;
}

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Backend ids belong to the backend that gave them, so voices are stopped on the old one
    // before it is replaced and get new ids below. A null argument becomes SilentAudio, which
    // keeps backend_ usable without checks.
    for (const Voice& v : voices_) backend_->Stop(v.backendId);
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    // What was playing carries on from the start on the new device.
    for (Voice& v : voices_) v.backendId = backend_->Play(v.clip, v.pitch, v.loop, v.paused ? 0.f : Gain(v));
}

float AudioMixer::DecibelsToLinear(float db) {
    // The formula would give 0.0001 at -80 dB, but that level counts as full silence. Above it,
    // -20 dB gives 0.1 and the +20 dB cap gives 10.
    if (std::isnan(db) || db <= kSilentDb) return 0.f;
    return std::pow(10.f, std::min(db, kMaxDb) / 20.f);
}

float AudioMixer::LinearToDecibels(float linear) {
    if (std::isnan(linear) || linear <= 0.f) return kSilentDb;
    return std::clamp(20.f * std::log10(linear), kSilentDb, kMaxDb);
}

AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

bool AudioMixer::HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

bool AudioMixer::SetFloat(std::string_view name, float db) {
    for (const Exposed& e : kExposed) {
        if (name != e.parameter) continue;
        // std::clamp would let NaN through, so it is replaced first.
        if (std::isnan(db)) db = kSilentDb;
        FindGroup(e.group)->parameterDb = std::clamp(db, kSilentDb, kMaxDb);
        return true;
    }
    Log::Warning("The mixer has no exposed parameter '{}'.", name);
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    for (const Exposed& e : kExposed)
        if (name == e.parameter) {
            db = FindGroup(e.group)->parameterDb;
            return true;
        }
    return false;
}

// Replacing the snapshot that is being blended to redirects the blend at the next Update; once a
// blend has finished, the new levels wait for another TransitionTo.
void AudioMixer::AddSnapshot(AudioMixerSnapshot snapshot) {
    for (auto& s : snapshots_)
        if (s.name == snapshot.name) {
            s = std::move(snapshot);
            return;
        }
    snapshots_.push_back(std::move(snapshot));
}

// The pointer leads into snapshots_, so a later AddSnapshot may invalidate it.
const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
    if (!FindSnapshot(name)) {
        Log::Warning("The mixer has no snapshot '{}'.", name);
        return false;
    }
    target_ = std::string(name);
    // The blend starts from the levels in force now, so one that interrupts another does not jump.
    for (auto& [group, g] : groups_) g.fromDb = g.snapshotDb;
    transitionLength_ = std::max(0.f, seconds);
    transitionTime_ = 0.f;
    // Update skips transitions of zero length, so the levels are set here.
    if (transitionLength_ <= 0.f) {
        const AudioMixerSnapshot* s = FindSnapshot(target_);
        for (auto& [group, g] : groups_) {
            auto it = s->groupLevels.find(group);
            g.snapshotDb = it == s->groupLevels.end() ? 0.f : it->second;
        }
    }
    return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
    const Group* g = FindGroup(group);
    if (!g) g = FindGroup(kMaster);
    // Levels add in decibels, and the group and master gains then multiply. Music at -6 dB with a
    // snapshot at -14 dB gives -20 dB, or 0.1; a master at -20 dB brings that to 0.01. The master
    // itself is not applied twice.
    float gain = DecibelsToLinear(g->parameterDb + g->snapshotDb);
    if (group != kMaster) {
        const Group* m = FindGroup(kMaster);
        gain *= DecibelsToLinear(m->parameterDb + m->snapshotDb);
    }
    return gain;
}

float AudioMixer::Gain(const Voice& v) const { return std::clamp(v.volume, 0.f, 1.f) * GroupGain(v.group); }

int AudioMixer::StartVoice(AudioSource& source, const VoiceRequest& r) {
    // Voice ids start at 1, so 0 means that nothing was started.
    if (!r.clip) return 0;
    std::string group = r.group;
    if (!FindGroup(group)) {
        Log::Warning("Sound '{}' names the output group '{}', which does not exist; it plays through '{}'.",
                     r.clip->name(), group, kMaster);
        group = kMaster;
    }
    Voice v{nextVoice_++, 0, source.lifetimeId(), &source, r.clip, r.volume, r.pitch, r.loop, false, group, 0.f};
    v.backendId = backend_->Play(v.clip, v.pitch, v.loop, Gain(v));
    voices_.push_back(v);
    return v.id;
}

void AudioMixer::StopVoice(int id) {
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
        if (it->id == id) {
            backend_->Stop(it->backendId);
            voices_.erase(it);
            return;
        }
}

void AudioMixer::StopVoices(const AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     // sourcePtr is only compared, never followed, so a voice may
                                     // outlive its source until Update checks the lifetime id.
                                     if (v.sourcePtr != &source) return false;
                                     backend_->Stop(v.backendId);
                                     return true;
                                 }),
                  voices_.end());
}

void AudioMixer::PauseVoices(const AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        if (v.sourcePtr != &source || v.paused == paused) continue;
        v.paused = paused;
        if (paused)
            backend_->Pause(v.backendId);
        else
            backend_->Resume(v.backendId);
    }
}

void AudioMixer::SetVoiceVolume(const AudioSource& source, int id, float volume, float pitch) {
    for (Voice& v : voices_)
        if (v.id == id && v.sourcePtr == &source) {
            v.volume = volume;
            v.pitch = pitch;
        }
}

bool AudioMixer::IsVoicePlaying(int id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

float AudioMixer::VoiceTime(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) {
            float len = v.clip->length();
            // A looping voice wraps: 2.5 s played of a 1 s clip reads 0.5. Others stop at the
            // clip's length.
            return v.loop && len > 0.f ? std::fmod(v.elapsed, len) : std::min(v.elapsed, len);
        }
    return 0.f;
}

void AudioMixer::Update() {
    float dt = world_.clock().unscaledDeltaTime;
    if (transitionLength_ > 0.f && transitionTime_ < transitionLength_) {
        transitionTime_ = std::min(transitionLength_, transitionTime_ + dt);
        float t = transitionTime_ / transitionLength_;
        const AudioMixerSnapshot* s = FindSnapshot(target_);
        for (auto& [group, g] : groups_) {
            auto it = s->groupLevels.find(group);
            float to = it == s->groupLevels.end() ? 0.f : it->second;
            // The blend is linear in decibels: from 0 to -20 dB over 2 s, the level after 0.5 s is
            // -5 dB. The target is looked up by name each time, and groups it does not list go to
            // 0 dB.
            g.snapshotDb = g.fromDb + (to - g.fromDb) * t;
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = *it;
        bool sourceGone = !Lifetimes::Alive(v.source);
        // At pitch 2 a 1 s clip ends after 0.5 s of real time. A pitch of 0 or less adds nothing,
        // so the voice does not end by time.
        if (!v.paused) v.elapsed += dt * std::max(0.f, v.pitch);
        bool ended = !v.loop && v.elapsed >= v.clip->length();
        if (sourceGone || ended) {
            backend_->Stop(v.backendId);
            it = voices_.erase(it);
            continue;
        }
        // Paused voices are skipped, so one that SetBackend restarted at gain 0 stays silent until
        // it is resumed.
        if (!v.paused) backend_->SetGain(v.backendId, Gain(v));
        ++it;
    }
}

}  // namespace Duskreach::Engine
