// play_bench: the scripted player climbs the tower headless on the shipped data, from a fixed
// seed, as fast as the frames can be stepped. It reports game seconds simulated per wall second,
// the mean and worst frame time, allocations per frame after the first floor, and at each floor
// start the live objects, enemies and pooled objects, and the play state's hash (the same seed
// gives the same column in every process). Run from the source folder (it reads data/).
//
//   play_bench [floors] [seed] [class]   floors to play (default 10; 100 is the soak run), the
//                                        seed (7) and the class ("Warrior")
//
// A run that ends (won, lost or out of floors) is followed by a new one on the same world, so a
// soak crosses many scene changes. It fails (exit code 1) when the player gets stuck, or when the
// objects or pools at a floor start grow past twice what the first floors had.
#include "support/allocation_count.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/scripted_player.h"
#include "support/shipped_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Duskreach;

namespace {

int PooledObjects() {
    const Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return 0;
    int total = 0;
    for (const auto& row : pools->poolArray) total += pools->PoolCount(row.poolAddress);
    return total;
}

bool Playing(int floor) {
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    const Player::Character* c = run ? run->GetCharacter() : nullptr;
    return c && run->currentDungeonFloor == floor && c->playerController->inputEnabled() && !run->MessageOn();
}

bool RunOver() {
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    return !run || run->HasRunEnded();
}

}  // namespace

int main(int argc, char** argv) {
    const int floors = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7);
    const std::string className = argc > 3 ? argv[3] : "Warrior";
    // DUSKREACH_ALLOC_TRACE=1: list where the world's frames allocate (slow; figures are off).
    const bool traceAllocations = std::getenv("DUSKREACH_ALLOC_TRACE") != nullptr;
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);

    Testing::ShippedGame game;
    if (!game.EnterTitle()) {
        std::fprintf(stderr, "the title did not load the classes\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    double worstMs = 0.0, wallSeconds = 0.0;
    long frames = 0, measuredFrames = 0, measuredAllocations = 0, gameAllocations = 0;
    int played = 0, runs = 0, baseObjects = 0, basePools = 0;
    bool failed = false;
    std::printf("%6s %5s %6s %8s %8s %6s %16s\n", "floor", "run", "frame", "objects", "enemies", "pooled", "state hash");
    while (played < floors && !failed) {
        ++runs;
        game.LoadRun(className);
        // The scene changes at the next frame: the ended run's controller goes first.
        for (int i = 0; i < 600 && RunOver(); ++i) game.world().Step(Testing::ScriptedPlayer::kFrame);
        auto player = std::make_unique<Testing::ScriptedPlayer>(game.world());
        int floor = 0;
        while (played < floors) {
            // Up to the floor's start, then the floor itself.
            const bool started = player->PlayUntil([&] { return Playing(floor) || RunOver(); }, 120.f);
            if (!started || RunOver()) break;
            const int objects = static_cast<int>(game.world().objectCount());
            const int pooled = PooledObjects();
            std::printf("%6d %5d %6ld %8d %8zu %6d %016llx\n", played + 1, runs, frames, objects,
                        Enemies::Enemy::AliveEnemies().size(), pooled,
                        static_cast<unsigned long long>(Testing::PlayStateHash(game.world())));
            if (played < 3) {
                baseObjects = std::max(baseObjects, objects);
                basePools = std::max(basePools, pooled);
            } else if (objects > 2 * baseObjects || pooled > 2 * basePools + 8) {
                std::printf("unbounded: %d objects (first floors %d), %d pooled (first floors %d)\n", objects, baseObjects, pooled, basePools);
                failed = true;
                break;
            }
            ++played;
            const Foundation::GameManager* run = Foundation::GameManager::Instance();
            for (int guard = 0; guard < 60 * 600 && !player->stuck() && !RunOver() && run->currentDungeonFloor == floor; ++guard) {
                const long before = Bench::AllocationCount();
                const auto t0 = Clock::now();
                player->BeforeFrame();
                const long gameBefore = Bench::AllocationCount();
                Bench::TraceAllocations(traceAllocations && played > 1);
                game.world().Step(Testing::ScriptedPlayer::kFrame);
                Bench::TraceAllocations(false);
                const long gameAfter = Bench::AllocationCount();
                player->AfterFrame();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                ++frames;
                wallSeconds += ms / 1000.0;
                worstMs = std::max(worstMs, ms);
                if (played > 1) {
                    ++measuredFrames;
                    measuredAllocations += Bench::AllocationCount() - before;
                    gameAllocations += gameAfter - gameBefore;
                }
                run = Foundation::GameManager::Instance();
                if (!run) break;
            }
            if (player->stuck()) {
                std::printf("stuck on floor %d: %s\n", played, player->stuckReport().c_str());
                failed = true;
                break;
            }
            if (!run || RunOver()) break;
            ++floor;
        }
        const Foundation::GameManager* run = Foundation::GameManager::Instance();
        std::printf("run %d ended on floor %d (%s)\n", runs, run ? run->GetCurrentFloor() : 0,
                    run && run->runOutcome() == Foundation::GameState::GameWon ? "won" : RunOver() ? "lost" : "playing");
        player.reset();
        // Through the end screens back to the town, as the buttons would.
        auto stepUntil = [&](auto test, float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60.f) && !test(); ++i) game.world().Step(Testing::ScriptedPlayer::kFrame);
            return test();
        };
        if (Foundation::GameManager* ended = Foundation::GameManager::Instance(); ended && RunOver()) {
            stepUntil([] { auto* r = Foundation::GameManager::Instance(); return !r || r->inEndGameMenu; }, 30.f);
            if (auto* r = Foundation::GameManager::Instance()) r->StatisticsContinueButton();
            stepUntil([] { return false; }, 1.5f);
            if (auto* r = Foundation::GameManager::Instance()) r->EndRun();
            stepUntil([&] { return game.world().scenes().activeSceneName() == Foundation::Settings::townSceneName; }, 30.f);
        }
        if (runs > floors) break;  // runs that end at once would loop
    }
    const double gameSeconds = frames * Testing::ScriptedPlayer::kFrame;
    std::printf("floors %d, runs %d, frames %ld\n", played, runs, frames);
    std::printf("game seconds per wall second: %.0f, aim 300 (%.1f game s in %.2f wall s)\n", gameSeconds / std::max(wallSeconds, 1e-9),
                gameSeconds, wallSeconds);
    std::printf("frame time: mean %.3f ms, worst %.3f ms\n", frames ? wallSeconds * 1000.0 / frames : 0.0, worstMs);
    std::printf("allocations per frame after the first floors: %.1f\n",
                measuredFrames ? static_cast<double>(measuredAllocations) / measuredFrames : 0.0);
    std::printf("  of which the game's own (the world's frame, aim 0): %.2f\n",
                measuredFrames ? static_cast<double>(gameAllocations) / measuredFrames : 0.0);
    if (traceAllocations) Bench::PrintAllocationSites(std::getenv("DUSKREACH_ALLOC_SITES") ? std::atoi(std::getenv("DUSKREACH_ALLOC_SITES")) : 25);
    game.Close();
    return failed ? 1 : 0;
}
