/*
 * Runs a headless game by setting up process-wide state (random seeds, data folder, assets, texts,
 * save file) with a world on top, and taking both down again. Restart does one after the other
 * over the same temporary folder, which is how a save outlives the simulated process. The scene
 * helpers step frames until a condition holds, several of them by counting names in the recorded
 * event list. The room, floor and character helpers need the run scene, so EnterRun comes before
 * them.
 */
#include "support/run_fixture.h"
#include "foundation/text/locale_preloader.h"
#include "foundation/settings/game_settings.h"

#include "support/dungeon_kit.h"
#include "enemies/enemy.h"

#include "dungeon/dungeon_level_so.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/enemy_spawner.h"
#include "dungeon/room.h"
#include "combat/combat_events.h"
#include "engine/assets/assets.h"
#include "engine/core/data_folder.h"
#include "engine/core/random.h"
#include "engine/text/localization.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "assembly/game_manager.h"
#include "assembly/game_scenes.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "player/character.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::Testing {

using Foundation::GameManager;
using Foundation::GameStaticEvents;
using Foundation::PlayerAccountManager;
using Foundation::Settings;

namespace {

void RegisterClass(const std::string& id, int characterClass) {
    Engine::Asset asset;
    asset.type = "CharacterDetailsSO";
    asset.address = id;
    asset.data = Engine::Json{{"characterID", id}, {"characterClass", characterClass}};
    Engine::Assets::Register(std::move(asset));
}

}  // namespace

RunFixture::RunFixture(int floorCount, bool designerData) : designerData_(designerData), floorCount_(floorCount) {
    StartWorld();
}

RunFixture::~RunFixture() { StopWorld(); }

// The order matters: data and assets first, then the floors made from them, then the save file,
// and the world last.
void RunFixture::StartWorld() {
    // One world per test: an unseeded run would clear its rooms in another number of frames each time.
    Engine::Random::InitState(kSeed);
    Engine::SharedRandom::Seed(kSeed);
    const std::filesystem::path sourceData = std::filesystem::path(DUSKREACH_SOURCE_DIR) / "data";
    if (designerData_) {
        Engine::DataFolder::Set(sourceData);
        Engine::Assets::Reset();
        Engine::Localization::Reset();
    } else {
        // A data folder of its own: the classes and floors are the ones made here.
        // The texts, the gameplay tips and the controls are the game's own.
        for (const std::filesystem::path file :
             {"strings/en/UI_Strings.json", "ui/GameTips.json", "input/PlayerControls.json"}) {
            // After a restart the copies are still in the folder and are kept.
            if (std::filesystem::exists(folder_ / "data" / file)) continue;
            std::filesystem::create_directories((folder_ / "data" / file).parent_path());
            std::filesystem::copy_file(sourceData / file, folder_ / "data" / file);
        }
        Engine::DataFolder::Set(folder_ / "data");
        // The reset comes before the registrations below, which it would otherwise wipe.
        Engine::Assets::Reset();
        Engine::Localization::Reset();
        RegisterClass("Warrior", 1);
        RegisterClass("Mage", 3);
        RegisterTestDungeon();
    }
    // The floors are read against the room kinds of this data.
    floors.clear();
    for (int i = 0; i < floorCount_; ++i) floors.push_back(MakeTestFloor("Floor" + std::to_string(i + 1)));
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile(storeFile());
    world_ = std::make_unique<Engine::World>();
    Foundation::GameScenesDefinition definition;
    for (const auto& f : floors) definition.floors.push_back(f);
    Foundation::GameScenes::Register(*world_, definition);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) { events_.emplace_back(name); });
    listening_ += Engine::SaveSystem::OnStoreEvent().Subscribe([this](const std::string& name) { events_.push_back("store:" + name); });
}

// Listening ends first, so nothing raised while the world is torn down reaches the event list. The
// temporary folder is not touched, so the save file stays.
void RunFixture::StopWorld() {
    listening_.Clear();
    world_.reset();
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile({});
    Engine::DataFolder::Set({});
    Engine::Assets::Reset();
    Engine::Localization::Reset();
}

// Counts begin at zero in the new process. References to the old world, its account or its run
// must be fetched again.
void RunFixture::Restart() {
    StopWorld();
    events_.clear();
    StartWorld();
}

void RunFixture::Frames(int count) { world_->StepFrames(count, kFrame); }

// Rounds to the nearest frame but steps at least one: 0.1 seconds is 6 frames, 0.001 seconds is 1.
void RunFixture::Seconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(std::max(frames, 1));
}

// Tests before each step, so a condition that already holds costs no frame, and once more after
// the last step. With maxSeconds 0 it tests once and steps nothing.
bool RunFixture::StepUntil(const std::function<bool()>& test, float maxSeconds) {
    const int limit = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < limit; ++i) {
        if (test()) return true;
        world_->Step(kFrame);
    }
    return test();
}

// A failed ASSERT returns from this function only; the calling test goes on unless it checks for
// the failure itself.
void RunFixture::EnterTitle() {
    PlayerAccountManager::Instance();
    world_->scenes().Load(Settings::loginSceneName);
    Engine::SaveSystem::Load();
    ASSERT_TRUE(StepUntil([this] { return account().CharacterAssetLoaded; }));
    // The tour flags are set on a first start only, so after a restart the account keeps what its
    // save says. They are set before the save below so that it includes them.
    if (towerTourSeen && account().FirstLoad) account().TowerTutorialDone = true;
    if (townToursSeen && account().FirstLoad) account().TownTutorialDone = true;
    if (account().FirstLoad) Engine::SaveSystem::Save();
    ASSERT_TRUE(StepUntil([this] { return account().CurrentCharacter != nullptr; }));
    // A first start passes through another language before the system's: the run begins in the
    // system's, as a person's would once the title has settled.
    ASSERT_TRUE(StepUntil([] {
        // Matches by prefix, so a system language "en" accepts a locale such as "en-US"; an empty
        // one counts as "en".
        const std::string& system = Foundation::GameSettings::Instance().systemLanguage;
        const std::string_view prefix = system.empty() ? std::string_view("en") : std::string_view(system);
        return Foundation::LocalePreloader::Ready() && Engine::Localization::SelectedLocale().code.starts_with(prefix);
    }));
}

void RunFixture::LoadRunScene() {
    if (towerTourSeen) account().TowerTutorialDone = true;
    GameStaticEvents::InvokeGameEvent(Settings::sceneChanging);
    world_->scenes().Load(Settings::runSceneName);
}

// The start floor is set before the scene loads. The event list may hold floor starts from earlier
// runs, so the wait is for one more than the count so far, not for the first.
void RunFixture::EnterRun(int startFloor) {
    account().SetDungeonLevel(startFloor);
    LoadRunScene();
    const std::size_t before = static_cast<std::size_t>(Count(Settings::playingDungeonLevel));
    ASSERT_TRUE(StepUntil([&] { return static_cast<std::size_t>(Count(Settings::playingDungeonLevel)) > before; }));
}

// Throws instead of returning null, so a helper used outside the run scene ends the test with a
// message. The reference is good only while that scene lives.
GameManager& RunFixture::run() {
    GameManager* run = GameManager::Instance();
    if (!run) throw std::runtime_error("no run scene");
    return *run;
}

PlayerAccountManager& RunFixture::account() { return PlayerAccountManager::Instance(); }

Foundation::TowerSaveManager& RunFixture::saves() {
    Foundation::TowerSaveManager* saves = Foundation::TowerSaveManager::Instance();
    if (!saves) throw std::runtime_error("no run scene");
    return *saves;
}

// The id is the builder's key for the current floor, such as "Room1" or "Boss"; a missing builder
// or an unknown id throws.
Dungeon::Room& RunFixture::room(std::string_view id) {
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    if (!builder || !builder->dungeonBuilderRoomDictionary.contains(std::string(id)))
        throw std::runtime_error("no room " + std::string(id));
    return *builder->dungeonBuilderRoomDictionary.Get(std::string(id));
}

// The condition passed to StepUntil also does the work: on each frame it reports every living
// enemy as defeated, so enemies that appear later are caught too. A room that is already clear
// ends it at once. The outcome of the 20 second wait is not asserted, so a test that depends on
// the room being clear should check that itself.
void RunFixture::ClearRoom(std::string_view id) {
    Dungeon::Room& r = room(id);
    // The player walks in; the room's enemies appear and are beaten.
    GameStaticEvents::InvokeRoomChangedEvent(&r);
    // A handle is tested instead of the reference because the room may be gone once its clearing
    // has taken effect.
    Engine::Handle<Dungeon::Room> walked(&r);
    StepUntil([&] {
        if (!walked || walked->isClearedOfEnemies) return true;
        for (Enemies::Enemy* enemy : Dungeon::EnemySpawner::Instance()->GetAliveEnemies())
            GameStaticEvents::InvokeEnemyDefeatedEvent(enemy, nullptr, 0);
        return false;
    }, 20.f);
    Frames(1);
}

// Only one of the two normal rooms is cleared, and the boss room comes after it.
void RunFixture::ClearFloor() {
    ClearRoom("Room1");
    ClearRoom("Boss");
}

// Count and floor are read before the advance starts, so the wait sees the new floor's event and
// the check demands exactly one floor up, for example from 1 to 2.
void RunFixture::AdvanceFloor() {
    const int before = Count(Settings::playingDungeonLevel);
    const int floor = run().currentDungeonFloor;
    run().StartAdvanceFloor(false);
    ASSERT_TRUE(StepUntil([&] { return Count(Settings::playingDungeonLevel) > before; }));
    ASSERT_EQ(run().currentDungeonFloor, floor + 1);
}

// Raises the destroy event directly; no damage is dealt, so nothing that reacts to a hit is
// exercised.
void RunFixture::KillCharacter() {
    Player::Character* character = run().GetCharacter();
    ASSERT_NE(character, nullptr);
    character->combatEvents->InvokeDestroyEvent(true, 0);
}

// Names match in full, so a store event needs its "store:" prefix. The count runs from the last
// ClearEvents or Restart.
int RunFixture::Count(std::string_view name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

// The start position is included: with events a, b, a, searching for a from 0 gives 0 and from 1
// gives 2. To find the next one, pass the last index plus one. A negative start counts as 0.
int RunFixture::IndexOf(std::string_view name, int from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < events_.size(); ++i)
        if (events_[i] == name) return static_cast<int>(i);
    return -1;
}

// Reads the file through a store of its own, so it shows what was written to disk and not what the
// running game holds. An unreadable file and a missing record both give an empty text.
std::string RunFixture::SavedAccount() const {
    Engine::SaveStore store(folder_ / "save.json");
    if (store.Read() != Engine::SaveStore::ReadResult::Read) return {};
    return store.Get(Engine::SaveStore::kSceneIndependent, "TestPlayerID").value_or("");
}

}  // namespace Duskreach::Testing
