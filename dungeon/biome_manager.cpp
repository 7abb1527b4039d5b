/*
 * Keeps the run's biome: it decides after each boss whether a shift is announced and to where, and
 * supplies the music that fits. Reactions add to the biome weights during play, and a cleared boss
 * draws from those weights. Advancing into another biome drops the old music, and the next built
 * dungeon picks new tracks. Music routines share tracksSelected_, which holds ambient playback
 * back until the picks are made. Settings must be applied before the starting biome and weights
 * are taken from them.
 */
#include "dungeon/biome_manager.h"

#include "engine/core/chance.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/audio/music_manager.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/w_random_selector.h"
#include "combat/reaction.h"
#include "dungeon/biome_affinities.h"
#include "engine/core/time.h"
#include "foundation/shared/current_character.h"
#include "engine/core/object.h"
#include <algorithm>
#include "combat/motion_events.h"

#include <cmath>
#include <limits>

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

void BiomeManager::OnCreate() {
    Foundation::Singleton<BiomeManager>::OnCreate();
    SetFinder([]() -> const Combat::BiomeAffinitySource* { return Instance(); });
    // A list already filled is kept and the asset is not read.
    if (biomeMusicList.empty() && Engine::Assets::Exists(kMusicAddress)) {
        if (auto list = Engine::Assets::Load(kMusicAddress).As<BiomeMusicList>())
            biomeMusicList = list->biomeMusicList;
        else
            Engine::Log::Error("The biome music ({}) could not be read; the floors are silent.", kMusicAddress);
    }
    if (Engine::Assets::Exists(kSettingsAddress)) {
        Engine::AssetHandle handle = Engine::Assets::Load(kSettingsAddress);
        if (const Engine::Asset* asset = handle.result()) {
            // Names the asset for as long as it is being read; ReadBiomeSettings uses that name in
            // its error messages.
            Engine::DesignerFileScope reading(*asset);
            ApplySettings(ReadBiomeSettings(asset->data));
        }
    }
    // Comes after ApplySettings, which may have changed both the starting biome and the initial
    // weight used below.
    currentBiome = startingBiome;
    for (int b = 0; b < kBiomeCount; ++b) {
        biomeWeightDictionary[static_cast<Biome>(b)] = biomeInitialWeight;
        biomeTimes[static_cast<Biome>(b)] = 0.f;
    }
    // The first entry of each biome counts.
    for (const BiomeMusic& entry : biomeMusicList)
        music_.try_emplace(entry.biome, Lists{entry.ambientMusicAddresses, entry.battleMusicAddresses, entry.bossMusicAddresses});
}

void BiomeManager::OnEnable() {
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe([this] {
        // The floor is read before tracks are picked; only the first build has an effect on it.
        ReadStartFloor();
        Engine::Routines::Start(*this, SelectTracks());
    }));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe([this](auto) { Engine::Routines::Start(*this, PlayAmbientWhenSelected()); }));
    Keep(GameStaticEvents::OnEnterCombat.Subscribe([this] { Engine::Routines::Start(*this, PlayFightMusic()); }));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe(this, &BiomeManager::HandleAdvanceFloor));
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(this, &BiomeManager::HandleRoomChanged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &BiomeManager::HandleGameEvent));
    Keep(GameStaticEvents::OnBossCleared.Subscribe(this, &BiomeManager::HandleBossCleared));
    Keep(GameStaticEvents::OnBiomeChanged.Subscribe(this, &BiomeManager::HandleBiomeChanged));
    Keep(GameStaticEvents::OnReactionTriggered.Subscribe([this](const Combat::Reaction* reaction, auto, auto) {
        if (!reaction || reaction->reactionType == Combat::ReactionType::None) return;
        const auto row = reactionAffinitiesDictionary.find(reaction->reactionType);
        if (row == reactionAffinitiesDictionary.end()) return;  // a reaction without a row pulls nowhere
        // The sums last for the run: from an initial weight of 10, three reactions with affinity 2
        // bring a biome to 16. The current biome and Zenith may gain too, though HandleBossCleared
        // leaves them out of the draw.
        for (const auto& [biome, affinity] : row->second) biomeWeightDictionary[biome] += affinity;
    }));
}

void BiomeManager::ApplySettings(const BiomeSettings& settings) {
    startingBiome = settings.startingBiome;
    initialBiomeShiftChance = settings.initialBiomeShiftChance;
    biomeShiftChanceIncrease = settings.biomeShiftChanceIncrease;
    biomeInitialWeight = settings.biomeInitialWeight;
    reactionAffinitiesDictionary = settings.reactionAffinitiesDictionary;
}

bool BiomeManager::HasBiomeShifted(float shiftChance) { return Engine::RollFraction(shiftChance); }

void BiomeManager::ResetChances() {
    // Both values go together: the chance returns to its start and the floor of the last shift
    // becomes the current one.
    currentBiomeShiftChance = initialBiomeShiftChance;
    biomeShiftFloor = currentFloor;
}

void BiomeManager::HandleBossCleared() {
    // From Zenith there is no other biome to go to, so Zenith is announced without a roll.
    if (currentBiome == Biome::Zenith) {
        GameStaticEvents::InvokeBiomeShiftedEvent(Biome::Zenith);
        return;
    }
    lastRolledChance_ = GetCurrentBiomeShiftChance(biomeShiftFloor);
    if (!HasBiomeShifted(lastRolledChance_)) return;
    Foundation::WRandomSelector<Biome> selector;
    // Leaving out the current biome means an announced shift is a real change, and Zenith is not
    // reached by the draw.
    for (const auto& [biome, weight] : biomeWeightDictionary)
        if (biome != Biome::Zenith && biome != currentBiome) selector.AddItem(biome, weight);
    // With no candidate nothing is announced and the chance stays as it was.
    if (selector.Count() == 0) return;
    GameStaticEvents::InvokeBiomeShiftedEvent(selector.GetRandomItem());
    // A shift not taken is announced again after the next boss.
    currentBiomeShiftChance = 1.f;
}

// Also takes back the certain chance that an announced shift left behind, so the next boss does
// not force another.
void BiomeManager::HandleBiomeChanged(Biome) { ResetChances(); }

void BiomeManager::Tick() {
    const Foundation::RunController* run = Foundation::RunController::Current();
    // Time stops counting once the run is over or being left. Without a run controller it goes on
    // counting.
    if (run) {
        switch (run->gameState) {
            case Foundation::GameState::GameWon:
            case Foundation::GameState::GameLost:
            case Foundation::GameState::RestartGame:
            case Foundation::GameState::EndGameStats:
            case Foundation::GameState::QuitGame: return;
            default: break;
        }
    }
    if (currentBiome != Biome::Zenith) biomeTimes[currentBiome] += Engine::Time::deltaTime();
}

BiomeSettings ReadBiomeSettings(const Engine::Json& data) {
    BiomeSettings settings;
    if (!data.is_object()) return settings;
    // A number outside the list lands on the nearest end, -1 on 0 for example, so the later casts
    // and lookups meet a listed biome.
    settings.startingBiome = static_cast<Biome>(
        std::clamp(static_cast<int>(Engine::DesignerField(data, "startingBiome", Biome::Castle)), 0, kBiomeCount - 1));
    // The struct's own default is passed as the fallback for this and the next two fields.
    settings.initialBiomeShiftChance = Engine::DesignerField(data, "initialBiomeShiftChance", settings.initialBiomeShiftChance);
    settings.biomeShiftChanceIncrease = Engine::DesignerField(data, "biomeShiftChanceIncrease", settings.biomeShiftChanceIncrease);
    settings.biomeInitialWeight = Engine::DesignerField(data, "biomeInitialWeight", settings.biomeInitialWeight);
    if (data.contains("reactionBiomeAffinities") && data["reactionBiomeAffinities"].is_object()) {
        for (auto reaction = data["reactionBiomeAffinities"].begin(); reaction != data["reactionBiomeAffinities"].end(); ++reaction) {
            int r = 0;
            while (r < 12 && Combat::ReactionName(static_cast<Combat::ReactionType>(r)) != reaction.key()) ++r;
            if (r == 12 || !reaction->is_object()) {
                Engine::Log::Error("Biome settings: unknown reaction {}", reaction.key());
                continue;
            }
            // The row is made before its entries are checked, so a reaction whose entries are all
            // rejected has an empty row and moves no weight.
            auto& row = settings.reactionAffinitiesDictionary[static_cast<Combat::ReactionType>(r)];
            for (auto biome = reaction->begin(); biome != reaction->end(); ++biome) {
                int b = 0;
                while (b < kBiomeCount && BiomeName(static_cast<Biome>(b)) != biome.key()) ++b;
                // The value is checked as a double before it is narrowed: 1e39 is finite there but
                // beyond the largest float, about 3.4e38. Weights are running sums, so one
                // infinite value would spoil a biome's weight for the rest of the run.
                if (b == kBiomeCount || !biome->is_number() || !std::isfinite(biome->get<double>()) ||
                    std::fabs(biome->get<double>()) > std::numeric_limits<float>::max()) {
                    Engine::Log::Error("{}: unknown biome or bad weight {} for {}", Engine::DesignerFileScope::Current(),
                                       biome.key(), reaction.key());
                    continue;
                }
                row[static_cast<Biome>(b)] = biome->get<float>();
            }
        }
    }
    return settings;
}

void BiomeManager::OnDestroy() {
    ReleaseMusic();
    Foundation::Singleton<BiomeManager>::OnDestroy();
}

void BiomeManager::OnStart() {
    const Foundation::RunController* run = Foundation::RunController::Current();
    // One below the controller's count: its floor 1 is 0 here. ResetChances must follow, because
    // it copies currentFloor into biomeShiftFloor.
    currentFloor = run ? run->GetCurrentFloor() - 1 : 0;
    ResetChances();
    Engine::Routines::Start(*this, SelectTracks());
    Engine::Routines::Start(*this, PlayAmbientWhenSelected());
}

Engine::Routine BiomeManager::SelectTracks() {
    // Lowered before the wait, so ambient playback asked for meanwhile waits for the new picks
    // instead of using the old ones.
    tracksSelected_ = false;
    // A frame later, so that a continued run's restored biome is the one that is heard.
    co_await Engine::NextFrame();
    const auto it = music_.find(currentBiome);
    // A biome without music gets empty lists, which give no tracks, and Play then does nothing.
    static const Lists kNone;
    const Lists& lists = it != music_.end() ? it->second : kNone;
    currentAmbientMusic = RandomTrack(lists.ambient);
    currentBattleMusic = RandomTrack(lists.battle);
    currentBossMusic = RandomTrack(lists.boss);
    tracksSelected_ = true;
}

std::optional<Foundation::MusicTrackSO> BiomeManager::RandomTrack(const std::vector<std::string>& addresses) {
    if (addresses.empty()) return std::nullopt;
    const std::string& address = addresses[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(addresses.size())))];
    // Each address is loaded once and its handle kept until ReleaseMusic, so drawing the same
    // track again needs no second load.
    auto loaded = loadedMusicAssets_.find(address);
    if (loaded == loadedMusicAssets_.end()) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        handle.WaitForCompletion();
        if (!handle.succeeded()) return std::nullopt;  // a later pick tries again
        loaded = loadedMusicAssets_.emplace(address, handle).first;
    }
    auto track = loaded->second.As<Foundation::MusicTrackSO>();
    if (!track) return std::nullopt;
    // Its sound is made now, not when the fight begins.
    Foundation::AudioClips::Get(track->musicClip);
    // Handed out as a copy, so the picks are separate from the asset behind the cached handle.
    return *track;
}

Engine::Routine BiomeManager::PlayAmbientWhenSelected() {
    // Waits on the flag rather than a fixed number of frames, so it works whichever routine is
    // started first.
    co_await Engine::WaitUntil([this] { return tracksSelected_; });
    Play(currentAmbientMusic);
}

Engine::Routine BiomeManager::PlayFightMusic() {
    // A frame later, a room change raised in the same frame as the fight has already stored its
    // room in currentRoom_.
    co_await Engine::NextFrame();
    const Room* room = currentRoom_.get();
    // A room that is gone or has no type counts as an ordinary fight.
    const bool boss = room && room->roomNodeType && room->roomNodeType->isBossRoom;
    Play(boss ? currentBossMusic : currentBattleMusic);
}

void BiomeManager::Play(const std::optional<Foundation::MusicTrackSO>& track) {
    // No track leaves whatever is playing untouched.
    if (!track) return;
    if (Foundation::MusicManager* music = Foundation::MusicManager::Instance())
        music->PlayMusic(*track, kMusicFadeOut, kMusicFadeIn);
}

void BiomeManager::ReleaseMusic() {
    // Playback stops before the handles are released, so nothing is still playing from an asset
    // being let go. The picks are cleared as well, so Play stays quiet until SelectTracks has run
    // again.
    if (Foundation::MusicManager* music = Foundation::MusicManager::Instance()) music->StopMusic();
    for (auto& [address, handle] : loadedMusicAssets_)
        if (handle.valid()) handle.Release();
    loadedMusicAssets_.clear();
    currentAmbientMusic.reset();
    currentBattleMusic.reset();
    currentBossMusic.reset();
}

void BiomeManager::HandleRoomChanged(Engine::Handle<Room> room) {
    currentRoom_ = room;
    // Footsteps sound like the room's floor.
    const Room* r = room.get();
    const Foundation::CurrentCharacter player = Foundation::FindCurrentCharacter();
    // A room without a step sound leaves the previous one in use.
    if (!r || !player.object || r->roomStepSoundEffect.soundEffectClip.empty()) return;
    if (auto* motion = player.object->GetComponent<Combat::MotionEvents>()) motion->InvokeStepSoundEffectChangedEvent(&r->roomStepSoundEffect);
}

void BiomeManager::ReadStartFloor() {
    // The run controller sets the floor a run starts or continues on after this manager has
    // started; the first floor built is the first sure reading of it.
    if (startFloorRead_) return;
    // Set even when no run controller is found, so the reading is tried once and later builds do
    // not overwrite the floor.
    startFloorRead_ = true;
    const Foundation::RunController* run = Foundation::RunController::Current();
    if (!run) return;
    // Both floors move together, so floors before the start do not count as floors without a
    // shift: a run continued on floor 30 sets both to 29.
    currentFloor = biomeShiftFloor = std::max(run->GetCurrentFloor() - 1, 0);
}

void BiomeManager::HandleAdvanceFloor(int floor, Biome biome) {
    // From here on the event supplies the floor, and a later build must not replace it with the
    // controller's reading.
    startFloorRead_ = true;
    currentFloor = floor;
    // Within one biome the loaded music and the picks carry over to the next floor.
    if (biome == currentBiome) return;
    currentBiome = biome;
    ReleaseMusic();
}

void BiomeManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::runEnded) ReleaseMusic();
    // Set directly, without an advance: biome time stops adding up and the next cleared boss
    // announces Zenith.
    if (name == Foundation::Settings::zenithFloorReached) currentBiome = Biome::Zenith;
}

}  // namespace Duskreach::Dungeon
