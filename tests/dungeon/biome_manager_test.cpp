/*
 * Checks how a run's biome decides what music plays and when a change of biome is announced.
 * Assets come first: tracks and a music list are registered, then a world with both managers is
 * created, and the first frames let them start and choose tracks. From there the static events for
 * rooms, combat, floors and boss kills drive the biome manager. Results are read from the music
 * manager, the biome manager's fields or a list of recorded shifts, which the second fixture adds
 * to the first.
 */
#include "dungeon/biome_manager.h"

#include "dungeon/room.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/audio/music_manager.h"
#include "foundation/shared/settings.h"
#include "support/log_capture.h"
#include "combat/reaction.h"
#include "engine/core/random.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;
using Foundation::MusicManager;

// Castle and Desert each with a calm and a fight tune, one boss tune for both; the addresses of
// the tracks are "Tracks/" + the clip's name.
class BiomeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MusicManager::InitializeOnLoad();
        BiomeManager::InitializeOnLoad();
        for (const char* name : {"CastleCalm", "CastleFight", "Boss", "DesertCalm", "DesertFight"}) RegisterTrack(name);
    }
    void TearDown() override {
        // The world goes first, so the managers are destroyed before their static state and the
        // assets are reset.
        world.reset();
        MusicManager::InitializeOnLoad();
        BiomeManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }

    // Registers two linked assets: a looping track at "Tracks/" plus the name, whose musicClip is
    // the address of a two-second tone at "Test/" plus the name. Music lists therefore use the
    // first form, while checks of what plays compare the second, as with Tracks/Boss and
    // Test/Boss.
    static void RegisterTrack(const std::string& name) {
        Engine::Asset clip;
        clip.type = Foundation::AudioClips::kAssetType;
        clip.address = "Test/" + name;
        clip.data = Engine::Json::parse(R"({"tones": [{"frequency": 330, "seconds": 2.0}]})");
        Engine::Assets::Register(clip);
        Engine::Asset track;
        track.type = "MusicTrackSO";
        track.address = "Tracks/" + name;
        track.data = Engine::Json{{"musicClip", clip.address}, {"musicVolume", 0.8}, {"loop", true}};
        Engine::Assets::Register(track);
    }
    static void RegisterMusicList(Engine::Json data) {
        Engine::Asset list;
        list.type = "BiomeMusic";
        list.address = BiomeManager::kMusicAddress;
        list.data = std::move(data);
        Engine::Assets::Register(list);
    }
    // Each kind of music gets a single address, so choosing a track leaves nothing to chance and a
    // test can name the tune it expects.
    static Engine::Json Entry(Biome biome, const char* ambient, const char* battle) {
        return Engine::Json{{"biome", static_cast<int>(biome)},
                            {"ambientMusicAddresses", {ambient}},
                            {"battleMusicAddresses", {battle}},
                            {"bossMusicAddresses", {"Tracks/Boss"}}};
    }
    // The battle address can be replaced by one that has no track registered, which makes that one
    // load fail.
    static void RegisterCastleAndDesert(const char* castleBattle = "Tracks/CastleFight") {
        RegisterMusicList({{"biomeMusicList",
                            {Entry(Biome::Castle, "Tracks/CastleCalm", castleBattle),
                             Entry(Biome::Desert, "Tracks/DesertCalm", "Tracks/DesertFight")}}});
    }

    // The run scene's two managers; nothing has started yet.
    BiomeManager& Create() {
        // A test may still set fields or add listeners between this call and its first frame.
        world = std::make_unique<Engine::World>();
        music = &world->CreateObject("Music").AddComponent<MusicManager>();
        return world->CreateObject("Biomes").AddComponent<BiomeManager>();
    }
    void Frames(int count) { world->StepFrames(count, 1.f / 60.f); }
    // Gives the name of the clip sounding now, or an empty string when the source, its playback or
    // its clip is lacking.
    std::string Heard() const {
        const Engine::AudioSource* source = music->source();
        return source && source->isPlaying() && source->clip() ? source->clip()->name() : "";
    }

    std::unique_ptr<Engine::World> world;
    MusicManager* music = nullptr;
};

TEST_F(BiomeManagerTest, AFloorIsHeardCalmBetweenFightsToItsBattleTuneInThemAndToTheBossTuneInTheBossRoom) {
    RegisterCastleAndDesert();
    Create();
    Frames(3);
    EXPECT_EQ(music->currentAudioClip(), "Test/CastleCalm") << "the first floor starts calm";
    Frames(60);
    EXPECT_EQ(Heard(), "Test/CastleCalm");

    // The floor's rooms, replaced by the builder with the floor.
    RoomNodeType normalType, bossType{.isBossRoom = true};
    // Optionals let the rooms be destroyed in the middle of the test, while the room types they
    // point to live on.
    std::optional<Room> normal(std::in_place), boss(std::in_place);
    normal->id = "Room1";
    normal->roomNodeType = &normalType;
    boss->id = "Boss";
    boss->roomNodeType = &bossType;
    struct Step {
        Room* room;
        bool fight;
        const char* clip;
    };
    // Entering comes before the fight signal, because the room last entered decides between the
    // battle tune and the boss tune. Both kinds of room return to the calm tune once cleared.
    for (const Step& step : {Step{&*normal, true, "Test/CastleFight"}, Step{&*normal, false, "Test/CastleCalm"},
                             Step{&*boss, true, "Test/Boss"}, Step{&*boss, false, "Test/CastleCalm"}}) {
        GameStaticEvents::InvokeRoomChangedEvent(step.room);
        if (step.fight)
            GameStaticEvents::InvokeEnterCombatEvent();
        else
            GameStaticEvents::InvokeRoomClearedEvent(step.room);
        Frames(3);
        EXPECT_EQ(music->currentAudioClip(), step.clip) << step.room->id << (step.fight ? " fight" : " cleared");
    }
    Frames(180);

    // Up a floor of the same biome: the tune goes on.
    GameStaticEvents::InvokeAdvanceFloorEvent(1, Biome::Castle);
    // Both rooms die between the advance and the built event, so a room pointer kept past the
    // advance would dangle from here on.
    normal.reset();
    boss.reset();
    GameStaticEvents::InvokeDungeonBuiltEvent();
    Frames(3);
    EXPECT_EQ(Heard(), "Test/CastleCalm");

    // Into the desert: the castle's music stops and the desert's is chosen for the new floor.
    GameStaticEvents::InvokeAdvanceFloorEvent(2, Biome::Desert);
    BiomeManager* biomes = BiomeManager::Instance();
    // No frame has run since the event, so the stop is immediate.
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(biomes->currentAmbientMusic.has_value()) << "the old biome's tracks are let go";
    // The new biome's tracks are chosen after the built event. The advance alone lets the old ones
    // go and puts nothing in their place.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    Frames(3);
    ASSERT_TRUE(biomes->tracksSelected());
    ASSERT_TRUE(biomes->currentBattleMusic.has_value());
    EXPECT_EQ(biomes->currentBattleMusic->musicClip, "Test/DesertFight");
    // The last room entered was the boss room, now destroyed, and no other has been entered since.
    // A manager that still remembered it would answer this fight with Test/Boss.
    GameStaticEvents::InvokeEnterCombatEvent();
    Frames(3);
    EXPECT_EQ(music->currentAudioClip(), "Test/DesertFight")
        << "the boss room went with its floor: its tune is not played here";
    Frames(180);
    EXPECT_EQ(Heard(), "Test/DesertFight");

    GameStaticEvents::InvokeGameEvent(Foundation::Settings::runEnded);
    EXPECT_EQ(Heard(), "") << "the run ended: the music is unloaded";
}

TEST_F(BiomeManagerTest, AContinuedRunIsHeardInTheBiomeItWasSavedIn) {
    RegisterCastleAndDesert();
    BiomeManager& biomes = Create();
    // The run record is restored at the scene start, after the manager was made.
    biomes.currentBiome = Biome::Desert;
    // The tracks are chosen during these frames, so the biome set just before them counts. Left
    // alone it would be Castle, as in the test above.
    Frames(3);
    EXPECT_EQ(music->currentAudioClip(), "Test/DesertCalm");
}

TEST_F(BiomeManagerTest, ATrackThatFailsToLoadIsLeftOutAndTriedAgainAtTheNextFloor) {
    // Tracks/Later has no asset yet, so the battle track cannot load while the calm one can.
    RegisterCastleAndDesert("Tracks/Later");
    Testing::LogCapture log;
    BiomeManager& biomes = Create();
    Frames(3);
    // Selection counts as finished although one kind of music is missing; the gap shows as an
    // empty optional.
    ASSERT_TRUE(biomes.tracksSelected());
    EXPECT_FALSE(biomes.currentBattleMusic.has_value());
    GameStaticEvents::InvokeEnterCombatEvent();
    Frames(3);
    EXPECT_EQ(music->currentAudioClip(), "Test/CastleCalm") << "no battle tune: the calm one goes on";

    RegisterTrack("Later");
    // No advance was sent and the biome is the same, so the built event by itself makes the
    // missing track be tried again.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    Frames(3);
    ASSERT_TRUE(biomes.currentBattleMusic.has_value());
    EXPECT_EQ(biomes.currentBattleMusic->musicClip, "Test/Later");
}

TEST_F(BiomeManagerTest, ABrokenMusicListIsLoggedAndTheFloorsAreSilent) {
    // Text where an array belongs makes the whole list unusable. Selection must still finish, with
    // no tracks, instead of staying pending.
    RegisterMusicList({{"biomeMusicList", "not a list"}});
    Testing::LogCapture log;
    BiomeManager& biomes = Create();
    Frames(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "biome music"));
    EXPECT_TRUE(biomes.tracksSelected());
    EXPECT_FALSE(biomes.currentAmbientMusic.has_value());
    EXPECT_EQ(music->currentAudioClip(), "");
}

// A typo in the designer's biome settings used to stop the game with no file named. Now the
// file and the field are logged and that field keeps its default.
TEST_F(BiomeManagerTest, ATypoInTheBiomeSettingsNamesTheFileAndFieldAndKeepsTheDefault) {
    // Each case spoils one field: text for a number, a number too large for the type, null, or an
    // array around a number that would fit. 1e10 is beyond a 32-bit integer, and 1e39 is beyond a
    // float, whose limit is about 3.4e38.
    const struct {
        const char* field;
        Engine::Json value;
    } cases[] = {
        {"startingBiome", "Kastle"},  // a name no biome has
        {"startingBiome", 1e10},
        {"initialBiomeShiftChance", "5%"},
        {"biomeShiftChanceIncrease", 1e39},
        {"biomeInitialWeight", nullptr},
        {"biomeInitialWeight", Engine::Json::array({10})},
    };
    for (const auto& c : cases) {
        // These values differ from the defaults the other tests run with, which are Castle, 0.05,
        // 0.05 and 10. A field that fell back to its default therefore cannot be mistaken for one
        // read from the file.
        Engine::Json data = {{"startingBiome", static_cast<int>(Biome::Desert)},
                             {"initialBiomeShiftChance", 0.25},
                             {"biomeShiftChanceIncrease", 0.5},
                             {"biomeInitialWeight", 7}};
        data[c.field] = c.value;
        Engine::Asset settings;
        settings.type = "BiomeSettings";
        settings.address = BiomeManager::kSettingsAddress;
        settings.file = "data/dungeon/BiomeSettings.json";
        settings.data = data;
        Engine::Assets::Register(settings);
        Testing::LogCapture log;
        // No frame is stepped in this test, so the settings are read and the errors logged while
        // the component is being added. The log capture has to exist by then.
        BiomeManager& biomes = Create();
        const std::string said = std::string("data/dungeon/BiomeSettings.json: field '") + c.field + "'";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, said)) << c.field << " = " << c.value.dump();
        const BiomeSettings defaults;
        const std::string field = c.field;
        EXPECT_EQ(biomes.startingBiome, field == "startingBiome" ? defaults.startingBiome : Biome::Desert);
        EXPECT_FLOAT_EQ(biomes.initialBiomeShiftChance,
                        field == "initialBiomeShiftChance" ? defaults.initialBiomeShiftChance : 0.25f);
        EXPECT_FLOAT_EQ(biomes.biomeShiftChanceIncrease,
                        field == "biomeShiftChanceIncrease" ? defaults.biomeShiftChanceIncrease : 0.5f);
        EXPECT_FLOAT_EQ(biomes.biomeInitialWeight, field == "biomeInitialWeight" ? defaults.biomeInitialWeight : 7.f);
        // The world is dropped before its assets. Reset() also removes the tracks registered by
        // SetUp(), so they are registered again for the next case.
        world.reset();
        Engine::Assets::Reset();
        for (const char* name : {"CastleCalm", "CastleFight", "Boss", "DesertCalm", "DesertFight"}) RegisterTrack(name);
    }
}

}  // namespace
}  // namespace Duskreach::Dungeon

namespace Duskreach::Dungeon {
namespace {

class BiomeShiftTest : public BiomeManagerTest {
protected:
    // The listener is attached before the first frame, so an announcement made during the start
    // would be recorded too.
    BiomeManager& Start() {
        BiomeManager& biomes = Create();
        listening += GameStaticEvents::OnBiomeShifted.Subscribe([this](Biome b) { shifts.push_back(b); });
        Frames(1);
        return biomes;
    }
    // Declared before the connections so that it is destroyed after them, since the handler writes
    // to it.
    std::vector<Biome> shifts;
    Engine::Connections listening;
};

TEST_F(BiomeShiftTest, TheChanceGrowsPerFloorAndRestartsOnTheFirstFloorOfANewBiome) {
    // A successful roll sets the base to 1. The loop puts that back, but the first Desert roll
    // further down is not corrected, so the sum expected after it also rests on this seed giving
    // no shift there.
    Engine::Random::InitState(2);
    BiomeManager& biomes = Start();
    std::vector<float> rolled;
    // Floor 0 is the starting floor, so no advance precedes its boss. The rolled chance is the
    // base of 0.05 plus 0.05 for each advance within the biome, giving 0.05, 0.10 and 0.15.
    for (int floor = 0; floor < 3; ++floor) {
        if (floor > 0) GameStaticEvents::InvokeAdvanceFloorEvent(floor, Biome::Castle);
        GameStaticEvents::InvokeBossClearedEvent();
        rolled.push_back(biomes.lastRolledChance());
        // A shift drawn but not taken sets the base to 1; put it back to follow the floor count.
        if (!shifts.empty()) {
            EXPECT_FLOAT_EQ(biomes.GetBiomeShiftChance(), 1.f);
            biomes.SetBiomeShiftChance(0.05f);
            shifts.clear();
        }
    }
    EXPECT_NEAR(rolled[0], 0.05f, 1e-6f);
    EXPECT_NEAR(rolled[1], 0.10f, 1e-6f);
    EXPECT_NEAR(rolled[2], 0.15f, 1e-6f);

    // The run moves on into another biome: its first boss rolls 0.05 + 0.05 × 1.
    GameStaticEvents::InvokeBiomeChangedEvent(Biome::Desert);
    GameStaticEvents::InvokeAdvanceFloorEvent(3, Biome::Desert);
    GameStaticEvents::InvokeBossClearedEvent();
    EXPECT_NEAR(biomes.lastRolledChance(), 0.10f, 1e-6f);

    // A boost is added to the base.
    biomes.BiomeShiftBoost(0.25f);
    // The boost lifts the base to 0.30. This is the second floor counted in Desert, which adds
    // 0.05 × 2 = 0.10, so the roll is made at 0.40.
    GameStaticEvents::InvokeAdvanceFloorEvent(4, Biome::Desert);
    GameStaticEvents::InvokeBossClearedEvent();
    EXPECT_NEAR(biomes.lastRolledChance(), 0.05f + 0.25f + 0.10f, 1e-6f);
}

TEST_F(BiomeShiftTest, ZenithAnnouncesItselfWithoutARollAndAShiftNeverDrawsZenithOrTheCurrentBiome) {
    BiomeManager& biomes = Start();
    std::map<Biome, int> drawn;
    for (int i = 0; i < 600; ++i) {
        // A base of 1 makes the roll certain. No advance follows, so the current biome stays
        // Castle for all 600 draws.
        biomes.SetBiomeShiftChance(1.f);
        GameStaticEvents::InvokeBossClearedEvent();
        ASSERT_EQ(shifts.size(), static_cast<std::size_t>(i + 1)) << "a certain shift is always announced";
        ++drawn[shifts.back()];
    }
    EXPECT_EQ(drawn.count(Biome::Castle), 0u);
    EXPECT_EQ(drawn.count(Biome::Zenith), 0u);
    EXPECT_EQ(drawn.size(), 6u);
    // Six biomes remain as candidates. At equal weights each can expect 600 / 6 = 100 draws, and
    // the bound of 60 leaves room for chance.
    for (const auto& [biome, n] : drawn) EXPECT_GT(n, 60) << BiomeName(biome);

    shifts.clear();
    const float rolledBefore = biomes.lastRolledChance();
    // After this event a boss kill announces one shift, to Zenith itself. The chance is compared
    // exactly because it must be the untouched old value, not a new result close to it.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::zenithFloorReached);
    GameStaticEvents::InvokeBossClearedEvent();
    EXPECT_EQ(shifts, std::vector<Biome>{Biome::Zenith});
    EXPECT_EQ(biomes.lastRolledChance(), rolledBefore) << "no roll in Zenith";
}

TEST_F(BiomeShiftTest, AReactionPullsTheWeightsOfTheBiomesThatFavourIt) {
    BiomeManager& biomes = Start();
    // The row is replaced whole, so Sandstorm favours Desert alone: one trigger takes its weight
    // from 10 to 10 + 5 = 15 and leaves Wetland at 10. The null reaction sent last must pass
    // without effect.
    biomes.reactionAffinitiesDictionary[Combat::ReactionType::Sandstorm] = {{Biome::Desert, 5.f}};
    Combat::Reaction sandstorm;
    sandstorm.reactionType = Combat::ReactionType::Sandstorm;
    Combat::Reaction quench;
    quench.reactionType = Combat::ReactionType::Quench;
    biomes.reactionAffinitiesDictionary.erase(Combat::ReactionType::Quench);
    GameStaticEvents::InvokeReactionTriggeredEvent(&sandstorm, nullptr, nullptr);
    GameStaticEvents::InvokeReactionTriggeredEvent(&quench, nullptr, nullptr);  // no row: no pull
    GameStaticEvents::InvokeReactionTriggeredEvent(nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(biomes.biomeWeightDictionary[Biome::Desert], 15.f);
    EXPECT_FLOAT_EQ(biomes.biomeWeightDictionary[Biome::Wetland], 10.f);
}

}  // namespace
}  // namespace Duskreach::Dungeon
