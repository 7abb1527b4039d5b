#include "dungeon/biome_manager.h"

#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/audio_clips.h"
#include "foundation/game_static_events.h"
#include "foundation/music_manager.h"
#include "foundation/settings.h"

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

void BiomeManager::OnCreate() {
    Foundation::Singleton<BiomeManager>::OnCreate();
    SetFinder([]() -> const Combat::BiomeAffinitySource* { return Instance(); });
    if (biomeMusicList.empty() && Engine::Assets::Exists(kMusicAddress)) {
        if (auto list = Engine::Assets::Load(kMusicAddress).As<BiomeMusicList>())
            biomeMusicList = list->biomeMusicList;
        else
            Engine::Log::Error("The biome music ({}) could not be read; the floors are silent.", kMusicAddress);
    }
    // The first entry of each biome counts.
    for (const BiomeMusic& entry : biomeMusicList)
        music_.try_emplace(entry.biome, Lists{entry.ambientMusicAddresses, entry.battleMusicAddresses, entry.bossMusicAddresses});
}

void BiomeManager::OnEnable() {
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe([this] { Engine::Routines::Start(*this, SelectTracks()); }));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe([this](auto) { Engine::Routines::Start(*this, PlayAmbientWhenSelected()); }));
    Keep(GameStaticEvents::OnEnterCombat.Subscribe([this] { Engine::Routines::Start(*this, PlayFightMusic()); }));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe(this, &BiomeManager::HandleAdvanceFloor));
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(this, &BiomeManager::HandleRoomChanged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &BiomeManager::HandleGameEvent));
}

void BiomeManager::OnDestroy() {
    ReleaseMusic();
    Foundation::Singleton<BiomeManager>::OnDestroy();
}

void BiomeManager::OnStart() {
    Engine::Routines::Start(*this, SelectTracks());
    Engine::Routines::Start(*this, PlayAmbientWhenSelected());
}

Engine::Routine BiomeManager::SelectTracks() {
    tracksSelected_ = false;
    // A frame later, so that a continued run's restored biome is the one that is heard.
    co_await Engine::NextFrame();
    const auto it = music_.find(currentBiome);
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
    return *track;
}

Engine::Routine BiomeManager::PlayAmbientWhenSelected() {
    co_await Engine::WaitUntil([this] { return tracksSelected_; });
    Play(currentAmbientMusic);
}

Engine::Routine BiomeManager::PlayFightMusic() {
    co_await Engine::NextFrame();
    const Room* room = currentRoom_.get();
    const bool boss = room && room->roomNodeType && room->roomNodeType->isBossRoom;
    Play(boss ? currentBossMusic : currentBattleMusic);
}

void BiomeManager::Play(const std::optional<Foundation::MusicTrackSO>& track) {
    if (!track) return;
    if (Foundation::MusicManager* music = Foundation::MusicManager::Instance())
        music->PlayMusic(*track, kMusicFadeOut, kMusicFadeIn);
}

void BiomeManager::ReleaseMusic() {
    if (Foundation::MusicManager* music = Foundation::MusicManager::Instance()) music->StopMusic();
    for (auto& [address, handle] : loadedMusicAssets_)
        if (handle.valid()) handle.Release();
    loadedMusicAssets_.clear();
    currentAmbientMusic.reset();
    currentBattleMusic.reset();
    currentBossMusic.reset();
}

void BiomeManager::HandleRoomChanged(Engine::Handle<Room> room) { currentRoom_ = room; }

void BiomeManager::HandleAdvanceFloor(int, Biome biome) {
    if (biome == currentBiome) return;
    currentBiome = biome;
    ReleaseMusic();
}

void BiomeManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::runEnded) ReleaseMusic();
}

}  // namespace Duskreach::Dungeon
