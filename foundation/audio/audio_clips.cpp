/*
 * Turns clip assets into playable sample data and keeps each result by address. Get answers from
 * its cache or loads the asset and hands it to Build, which reads a WAV file or joins generated
 * tones into one clip. Preload runs Get over the labelled clip addresses to fill that same cache
 * ahead of use. The cache holds for one generation of the data folder and is dropped at the first
 * Get after the generation changes.
 */
#include "foundation/audio/audio_clips.h"

#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

// A name not listed here, misspelt ones included, gives a sine wave without a message.
Engine::Waveform WaveformOf(const std::string& name) {
    if (name == "square") return Engine::Waveform::Square;
    if (name == "triangle") return Engine::Waveform::Triangle;
    if (name == "saw") return Engine::Waveform::Saw;
    if (name == "noise") return Engine::Waveform::Noise;
    return Engine::Waveform::Sine;
}

// Each field missing from the data keeps the default that ToneDef itself sets, so a tone needs to
// state only what differs.
Engine::ToneDef ToneOf(const Engine::Json& data, const std::string& name) {
    Engine::ToneDef tone;
    tone.name = name;
    tone.waveform = WaveformOf(Engine::DesignerField(data, "waveform", std::string("sine")));
    tone.frequency = Engine::DesignerField(data, "frequency", tone.frequency);
    tone.endFrequency = Engine::DesignerField(data, "endFrequency", tone.endFrequency);
    tone.seconds = Engine::DesignerField(data, "seconds", tone.seconds);
    tone.volume = Engine::DesignerField(data, "volume", tone.volume);
    tone.attack = Engine::DesignerField(data, "attack", tone.attack);
    tone.release = Engine::DesignerField(data, "release", tone.release);
    return tone;
}

std::shared_ptr<const Engine::AudioClip> Build(const Engine::Asset& asset) {
    Engine::DesignerFileScope reading(asset);
    const Engine::Json& data = asset.data;
    // A "wav" string wins when both forms are present, and the tones are then not read.
    if (auto wav = data.find("wav"); wav != data.end() && wav->is_string())
        return Engine::AudioClip::LoadWav(Engine::DataFolder::File(wav->get<std::string>()).string());
    auto tones = data.find("tones");
    if (tones == data.end() || !tones->is_array() || tones->empty()) {
        Engine::Log::Error("Sound clip {} has neither a \"wav\" file nor \"tones\".", asset.address);
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    for (const Engine::Json& t : *tones) {
        // An entry that is no object, or that yields no clip, is left out, and the remaining tones
        // close up without a gap: of three tones with a bad second one, the third follows the
        // first directly.
        if (!t.is_object()) continue;
        if (auto clip = Engine::AudioClip::Tone(ToneOf(t, asset.address)))
            samples.insert(samples.end(), clip->samples().begin(), clip->samples().end());
    }
    return Engine::AudioClip::FromSamples(asset.address, std::move(samples));
}

}  // namespace

std::shared_ptr<const Engine::AudioClip> AudioClips::Get(std::string_view address) {
    if (address.empty()) return nullptr;
    static std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> cache;
    static std::uint64_t generation = 0;
    // Clips already handed out stay valid after the clearing, as their holders share ownership;
    // only later calls get newly built ones.
    if (generation != Engine::DataFolder::Generation()) {
        cache.clear();
        generation = Engine::DataFolder::Generation();
    }
    // A hit may be a null pointer, which stands for an address that failed before; it is tried
    // again only in a new generation.
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::shared_ptr<const Engine::AudioClip> clip;
    Engine::AssetHandle handle = Engine::Assets::LoadAsync(kAssetType, address);
    // Blocks until the load is done, so an uncached address costs its full loading time inside
    // this call.
    handle.WaitForCompletion();
    // The clip is built before the handle is released, because the asset is reached through that
    // handle.
    if (const Engine::Asset* asset = handle.result()) clip = Build(*asset);
    handle.Release();
    cache.emplace(std::string(address), clip);  // a failure is remembered too, so it is logged once
    return clip;
}

void AudioClips::Preload(std::string_view label) {
    std::vector<std::string> clips = Engine::Assets::AddressesOfType(kAssetType);
    std::vector<std::string> labelled = Engine::Assets::AddressesWithLabel(label);
    // set_intersection needs both ranges in the same sorted order. With clips A, B, C and labelled
    // B, C, D it leaves B and C, so labelled assets of other types are not asked for.
    std::sort(clips.begin(), clips.end());
    std::sort(labelled.begin(), labelled.end());
    std::vector<std::string> both;
    std::set_intersection(clips.begin(), clips.end(), labelled.begin(), labelled.end(), std::back_inserter(both));
    for (const std::string& address : both) (void)Get(address);
}

}  // namespace Duskreach::Foundation
