/*
 * Plays clips on SDL_mixer channels behind voice ids of its own. Play takes a chunk for the clip
 * and pitch from a cache, starts it on a free channel and records the new voice as that channel's
 * owner; gain, pause, resume and stop look the channel up again from the id. Cached entries hold
 * the samples their chunks read, so an entry must outlive its playback. OpenSdlAudio opens the
 * device before it creates the backend, and the destructor closes it.
 */
#include "engine/audio/detail/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kChannelCount = 48;
constexpr std::size_t kCacheLimit = 256;

class SdlAudio : public AudioBackend {
public:
    ~SdlAudio() override {
        // Channels stop first, since they read the chunks freed next; device and subsystem then
        // close in reverse order of opening.
        Mix_HaltChannel(-1);
        for (auto& [key, e] : cache_)
            if (e.chunk) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool audible() const override { return true; }

    int Play(const std::shared_ptr<const AudioClip>& clip, float pitch, bool loop, float gain) override {
        if (!clip || clip->frames() == 0) return -1;
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            Log::Debug("No free sound channel for '{}'.", clip->name());
            return -1;
        }
        // Ids count up and are separate from channel numbers, so an id kept after its sound ended
        // cannot reach a later sound on the same channel.
        int voice = nextVoice_++;
        if (static_cast<std::size_t>(channel) >= owners_.size()) owners_.resize(static_cast<std::size_t>(channel) + 1, 0);
        owners_[static_cast<std::size_t>(channel)] = voice;
        Mix_Volume(channel, Level(gain));
        return voice;
    }

    void SetGain(int voice, float gain) override {
        if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, Level(gain));
    }
    void Pause(int voice) override {
        if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
    }
    void Resume(int voice) override {
        if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
    }
    void Stop(int voice) override {
        if (int c = ChannelOf(voice); c >= 0) {
            Mix_HaltChannel(c);
            owners_[static_cast<std::size_t>(c)] = 0;
        }
    }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while the chunk plays them
        std::vector<std::int16_t> resampled;
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    static int Level(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

    // A channel still belongs to a voice only while nothing else was started on it.
    int ChannelOf(int voice) const {
        // 0 marks an unowned channel in owners_, so it must not be looked up as a voice.
        if (voice <= 0) return -1;
        // Mix_Playing also counts paused channels, so Resume still finds its voice; a finished one
        // gives -1 and the call does nothing.
        for (std::size_t c = 0; c < owners_.size(); ++c)
            if (owners_[c] == voice) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
        return -1;
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
        pitch = std::clamp(pitch, 0.05f, 4.f);
        // Pitch is cached in hundredths: 1.234 becomes key 123 and plays at 1.23, so close pitches
        // share one chunk.
        int key = static_cast<int>(std::lround(pitch * 100.f));
        auto id = std::make_pair(clip.get(), key);
        auto it = cache_.find(id);
        if (it != cache_.end() && it->second.clip == clip) {
            it->second.lastUse = ++uses_;
            return it->second.chunk;
        }
        if (it != cache_.end()) {  // the address was reused by another clip
            Mix_FreeChunk(it->second.chunk);
            cache_.erase(it);
        }
        Trim();
        Entry e;
        e.clip = clip;
        if (key != 100) {
            // Pitch by resampling: the sound plays faster and higher.
            float step = key / 100.f;
            std::size_t in = clip->frames();
            // At key 200 the step is 2, so 44100 frames become 22050. At least one frame is kept,
            // because an empty resampled vector means the clip's own samples are used below.
            std::size_t out = std::max<std::size_t>(1, static_cast<std::size_t>(in / step));
            e.resampled.resize(out * 2);
            const auto& s = clip->samples();
            for (std::size_t i = 0; i < out; ++i) {
                // Linear interpolation between neighbouring frames: with step 1.5, output 1 reads
                // position 1.5, the mean of frames 1 and 2. The min keeps both indices inside the
                // clip at its end.
                float pos = i * step;
                std::size_t a = std::min(in - 1, static_cast<std::size_t>(pos));
                std::size_t b = std::min(in - 1, a + 1);
                float f = pos - static_cast<float>(a);
                for (int ch = 0; ch < 2; ++ch)
                    e.resampled[i * 2 + ch] = static_cast<std::int16_t>(s[a * 2 + ch] * (1.f - f) + s[b * 2 + ch] * f);
            }
        }
        e.lastUse = ++uses_;
        auto [slot, inserted] = cache_.emplace(id, std::move(e));
        (void)inserted;
        // Mix_QuickLoad_RAW does not copy: the chunk points into these samples, which must stay
        // alive and unchanged until the chunk is freed.
        const std::vector<std::int16_t>& bytes = slot->second.resampled.empty() ? clip->samples() : slot->second.resampled;
        slot->second.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(bytes.data())),
                                               static_cast<Uint32>(bytes.size() * sizeof(std::int16_t)));
        return slot->second.chunk;
    }

    void Trim() {
        if (cache_.size() < kCacheLimit) return;
        // Drop the least recently used entries that nothing is playing.
        std::vector<std::pair<std::uint64_t, std::pair<const AudioClip*, int>>> order;
        for (auto& [key, e] : cache_) order.emplace_back(e.lastUse, key);
        std::sort(order.begin(), order.end());
        // At the limit of 256 this looks at the 128 oldest; playing ones stay, so fewer may go and
        // the cache can grow past the limit.
        for (std::size_t i = 0; i < order.size() / 2; ++i) {
            auto it = cache_.find(order[i].second);
            bool playing = false;
            for (int c = 0; c < kChannelCount; ++c)
                if (Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk) playing = true;
            if (playing) continue;
            Mix_FreeChunk(it->second.chunk);
            cache_.erase(it);
        }
    }

    std::map<std::pair<const AudioClip*, int>, Entry> cache_;
    std::vector<int> owners_;
    int nextVoice_ = 1;
    std::uint64_t uses_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio device ({}); the game runs without sound.", SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, so clips need no conversion.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        Log::Info("No audio device ({}); the game runs without sound.", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Chunks are raw samples that SDL_mixer plays unconverted, so a device opened with another
    // rate or layout would distort them.
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != AudioClip::kSampleRate || format != AUDIO_S16SYS || channels != AudioClip::kChannels) {
        Log::Info("The audio device does not take 16-bit stereo at 44.1 kHz; the game runs without sound.");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannelCount);
    return std::make_unique<SdlAudio>();
}

}  // namespace Duskreach::Engine
