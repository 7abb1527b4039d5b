#pragma once
// The game's own scenes on the shipped data, with the save store in a temporary folder: the
// title loads the class assets, then a run of a chosen class can be loaded. The store and the
// assets are reset on both ends.
#include "support/temp_folder.h"

#include <memory>
#include <string_view>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Testing {

class ShippedGame {
public:
    static constexpr float kFrame = 1.f / 60.f;

    ShippedGame();
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    Engine::World& world() { return *world_; }
    // Loads the title; false when the class assets are not in after 10 frames.
    bool EnterTitle();
    // Chooses the class and the floor to start on and loads the run scene; nothing stepped yet.
    void LoadRun(std::string_view className, int startFloor = 0);
    // Ends the world and everything in memory and starts a fresh one on the same store, as a new
    // process would.
    void Restart();
    // The title with the store read, then the run scene on the saved run (Continue).
    bool ContinueRun();
    // Ends the world before the test looks at what it left (logs, the store).
    void Close();

private:
    TempFolder folder_;
    std::unique_ptr<Engine::World> world_;
};

}  // namespace Duskreach::Testing
