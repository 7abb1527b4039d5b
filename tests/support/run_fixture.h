#pragma once
// A headless game for run-flow tests: the three scenes, a save store in a temporary folder, two
// class assets ("Warrior", "Mage") and a tower of floors, each built from one graph: an entrance,
// a corridor, two normal rooms and a boss room (support/dungeon_kit.h). With designerData the classes and everything else come from the
// game's own data folder instead (the floors stay these). Every string event and store event is
// recorded in order; store events as "store:" + name.
#include "engine/core/connection.h"
#include "engine/core/world.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {
class DungeonLevelSO;
class Room;
}  // namespace Duskreach::Dungeon
namespace Duskreach::Foundation {
class GameManager;
class PlayerAccountManager;
class TowerSaveManager;
}  // namespace Duskreach::Foundation

namespace Duskreach::Testing {

class RunFixture {
public:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr std::uint32_t kSeed = 7;

    explicit RunFixture(int floorCount = 3, bool designerData = false);
    ~RunFixture();
    RunFixture(const RunFixture&) = delete;
    RunFixture& operator=(const RunFixture&) = delete;

    Engine::World& world() { return *world_; }
    // Ends the process (the world and everything in memory) and starts a new one on the same
    // store file.
    void Restart();

    void Frames(int count);
    void Seconds(float seconds);
    // Steps frames until the test holds; false after maxSeconds of game frames.
    bool StepUntil(const std::function<bool()>& test, float maxSeconds = 60.f);

    // The title: the account loads the class assets and the store; a first start saves once.
    void EnterTitle();
    // From the title or the town: loads the run scene and waits until its first floor started.
    void EnterRun(int startFloor = 0);
    // Loads the run scene synchronously; nothing has started yet.
    void LoadRunScene();

    Foundation::GameManager& run();
    Foundation::PlayerAccountManager& account();
    Foundation::TowerSaveManager& saves();
    Dungeon::Room& room(std::string_view id);

    // The room's enemies spawn and die.
    void ClearRoom(std::string_view id);
    // Clears a normal room and the boss room of the current floor.
    void ClearFloor();
    // Through the floor portal, until the next floor started.
    void AdvanceFloor();
    // The player's character dies.
    void KillCharacter();

    const std::vector<std::string>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    int Count(std::string_view name) const;
    // The position of the first name after another, or -1.
    int IndexOf(std::string_view name, int from = 0) const;

    // The account record as saved in the store, or an empty text.
    std::string SavedAccount() const;
    std::filesystem::path storeFile() const { return folder_ / "save.json"; }

    std::vector<std::shared_ptr<Dungeon::DungeonLevelSO>> floors;
    // A returning player: the tower's and the town's tours were seen before and are not offered.
    bool towerTourSeen = true;
    bool townToursSeen = true;

private:
    void StartWorld();
    void StopWorld();

    TempFolder folder_;
    bool designerData_ = false;
    int floorCount_ = 0;
    std::unique_ptr<Engine::World> world_;
    std::vector<std::string> events_;
    Engine::Connections listening_;
};

}  // namespace Duskreach::Testing
