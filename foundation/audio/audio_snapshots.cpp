/*
 * Supplies the names of the mixer groups and music snapshots, and gives a mixer the snapshots it
 * lacks. Each name is read from the shared resources at every call, with a fixed fallback when it
 * is empty, so callers and Ensure arrive at the same names.
 */
#include "foundation/audio/audio_snapshots.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "foundation/resources/game_resources.h"

namespace Duskreach::Foundation {
namespace {
std::string Or(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }
}  // namespace

std::string AudioSnapshots::MusicGroup() { return Or(GameResources::Instance().musicMasterMixerGroup, Engine::AudioMixer::kMusic); }
std::string AudioSnapshots::SoundsGroup() { return Or(GameResources::Instance().soundsMasterMixerGroup, Engine::AudioMixer::kSounds); }
std::string AudioSnapshots::FullSnapshot() { return Or(GameResources::Instance().musicOnFullSnapshot, "musicOnFull"); }
std::string AudioSnapshots::LowSnapshot() { return Or(GameResources::Instance().musicOnLowSnapshot, "musicOnLow"); }
std::string AudioSnapshots::OffSnapshot() { return Or(GameResources::Instance().musicOnOffSnapshot, "musicOnOff"); }

void AudioSnapshots::Ensure(Engine::World& world) {
    auto& mixer = world.GetService<Engine::AudioMixer>();
    const std::string music = MusicGroup();
    // The levels apply to the music group alone. Low, at -18 dB, is about an eighth of full
    // amplitude.
    const std::pair<std::string, float> levels[] = {
        {FullSnapshot(), 0.f}, {LowSnapshot(), -18.f}, {OffSnapshot(), Engine::AudioMixer::kSilentDb}};
    // A snapshot already present under the name keeps its own levels, which also makes repeated
    // calls harmless.
    for (const auto& [name, db] : levels)
        if (!mixer.FindSnapshot(name)) mixer.AddSnapshot({name, {{music, db}}});
}

}  // namespace Duskreach::Foundation
