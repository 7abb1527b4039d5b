#pragma once
// The run scene's keeper of the current biome, of the biome-to-reaction affinities and of the
// floor's music: an ambient tune between fights, a battle tune in them and a boss tune in the
// boss room, each drawn from the current biome's lists.
#include "combat/biome_affinity_source.h"
#include "foundation/shared/biome.h"
#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "foundation/resources/music_track_so.h"
#include "foundation/shared/singleton.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

class Room;

// The music addresses (of MusicTrackSO assets) of one biome.
struct BiomeMusic {
    Biome biome = Biome::Castle;
    std::vector<std::string> ambientMusicAddresses;
    std::vector<std::string> battleMusicAddresses;
    std::vector<std::string> bossMusicAddresses;
};
DUSKREACH_RECORD(BiomeMusic, biome, ambientMusicAddresses, battleMusicAddresses, bossMusicAddresses)

// The designer's asset "Dungeon/BiomeMusic".
struct BiomeMusicList {
    std::vector<BiomeMusic> biomeMusicList;
};
DUSKREACH_RECORD(BiomeMusicList, biomeMusicList)

// The tuning of biome shifts and the pull of each reaction towards biomes (asset
// "Dungeon/BiomeSettings"): {"startingBiome", "initialBiomeShiftChance", "biomeShiftChanceIncrease",
// "biomeInitialWeight", "reactionBiomeAffinities": {"Quench": {"Wetland": 2, ...}, ...}}.
struct BiomeSettings {
    Biome startingBiome = Biome::Castle;
    float initialBiomeShiftChance = 0.05f;
    float biomeShiftChanceIncrease = 0.05f;
    float biomeInitialWeight = 10.f;
    std::map<Combat::ReactionType, std::map<Biome, float>> reactionAffinitiesDictionary;
};
BiomeSettings ReadBiomeSettings(const Engine::Json& data);

// The current biome and the affinity table are Combat::BiomeAffinitySource's, which the combat
// model reads. After every boss it rolls whether the next floor moves to another biome, picked
// by weight; reactions the player sets off pull the weights towards the biomes that favour them.
class BiomeManager : public Foundation::Singleton<BiomeManager>, public Combat::BiomeAffinitySource {
public:
    static constexpr const char* kMusicAddress = "Dungeon/BiomeMusic";
    static constexpr float kMusicFadeOut = 0.5f;
    static constexpr float kMusicFadeIn = 2.f;

    static constexpr const char* kSettingsAddress = "Dungeon/BiomeSettings";

    // Designer tuning; read from "Dungeon/BiomeSettings" at creation when it exists.
    Biome startingBiome = Biome::Castle;
    float initialBiomeShiftChance = 0.05f;
    float biomeShiftChanceIncrease = 0.05f;
    float biomeInitialWeight = 10.f;
    std::map<Combat::ReactionType, std::map<Biome, float>> reactionAffinitiesDictionary;

    float currentBiomeShiftChance = 0.f;
    int biomeShiftFloor = 0;
    int currentFloor = 0;
    std::map<Biome, float> biomeWeightDictionary;
    // Seconds of play in each biome.
    std::map<Biome, float> biomeTimes;

    void BiomeShiftBoost(float chance) { currentBiomeShiftChance += chance; }
    float GetBiomeShiftChance() const { return currentBiomeShiftChance; }
    void SetBiomeShiftChance(float chance) { currentBiomeShiftChance = chance; }
    float GetCurrentBiomeShiftChance(int shiftFloor) const {
        return currentBiomeShiftChance + biomeShiftChanceIncrease * static_cast<float>(currentFloor - shiftFloor);
    }
    static bool HasBiomeShifted(float shiftChance);
    void ResetChances();
    void BiomeAffinityWeightBoost(Biome biome, float weightBoost) { biomeWeightDictionary[biome] += weightBoost; }
    // The chance the last boss roll was made with; negative before any roll.
    float lastRolledChance() const { return lastRolledChance_; }
    // Designer data; read from "Dungeon/BiomeMusic" when empty at creation.
    std::vector<BiomeMusic> biomeMusicList;

    // The tracks chosen for the current floor; none until chosen, or when a list is empty.
    std::optional<Foundation::MusicTrackSO> currentAmbientMusic, currentBattleMusic, currentBossMusic;
    bool tracksSelected() const { return tracksSelected_; }
    // The room the player is in; a boss room fights to the boss tune.
    const Room* currentRoom() const { return currentRoom_.get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void Tick() override;

private:
    struct Lists {
        std::vector<std::string> ambient, battle, boss;
    };
    Engine::Routine SelectTracks();
    Engine::Routine PlayAmbientWhenSelected();
    Engine::Routine PlayFightMusic();
    std::optional<Foundation::MusicTrackSO> RandomTrack(const std::vector<std::string>& addresses);
    void ReleaseMusic();
    void Play(const std::optional<Foundation::MusicTrackSO>& track);
    void HandleGameEvent(std::string_view name);
    void HandleAdvanceFloor(int floor, Biome biome);
    void ReadStartFloor();
    void HandleRoomChanged(Engine::Handle<Room> room);
    void HandleBossCleared();
    void HandleBiomeChanged(Biome biome);
    void ApplySettings(const BiomeSettings& settings);

    std::map<Biome, Lists> music_;
    std::map<std::string, Engine::AssetHandle> loadedMusicAssets_;
    bool tracksSelected_ = false;
    bool startFloorRead_ = false;
    float lastRolledChance_ = -1.f;
    // None once the builder has replaced the floor's rooms.
    Engine::Handle<Room> currentRoom_;
};

}  // namespace Duskreach::Dungeon
