// play_bench: the scripted player climbs the tower headless on the shipped data, from a fixed
// seed, as fast as the frames can be stepped. It reports game seconds simulated per wall second,
// the mean and worst frame time, allocations per frame after the first floor (the world's own
// split between frames where a floor ends or a room is entered and all others), and at each floor
// start the live objects, enemies and pooled objects, and the play state's hash (the same seed
// gives the same column in every process). Run from the source folder (it reads data/).
//
//   play_bench [floors] [seed] [class] [--new]
//       floors to play (default 10; 100 is the soak run), the seed (7) and the class ("Warrior").
//       By default the account wears a full build: a whole gear set of four (both of its tiers
//       on) and common pieces in the other slots, and takes a blessing at every offer. --new
//       plays a new account as it comes instead: the run-by-run floors of the balance.
//
// A run that ends (won, lost or out of floors) is followed by a new one on the same world, so a
// soak crosses many scene changes. Between runs the account spends its glyph points, as the
// glyph master's screen lets a player do. Each run's line gives the floor reached, the
// character's level, hit points and attack, the blessings, the gear levels, the set tiers on and
// the resident size. It fails (exit code 1) when the player gets stuck, when the objects or pools
// at a floor start grow past twice the most the first thirty floors had, or when a run starts with
// more live objects or resident memory than the second run did (beyond a small margin).
#include "support/allocation_count.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/canvas/canvas.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/scripted_player.h"
#include "support/shipped_game.h"
#include "support/temp_folder.h"
#include "foundation/shared/stats.h"
#include "gear/gearing_manager.h"
#include "glyphs/glyph_path_so.h"
#include "glyphs/glyph_paths_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/items.h"
#include "passives/player_passives_manager.h"
#include "combat/entity_stats.h"
#include "combat/health.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The floor is being built or its load screen is up: the frames of a load, not of play.
bool Loading(const Foundation::GameManager* run) {
    if (!run || !run->GetCurrentRoom()) return true;
    const Engine::CanvasGroup* screen = run->dungeonLoadScreen.get();
    return screen && screen->object().activeInHierarchy();
}

bool RunOver() {
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    return !run || run->HasRunEnded();
}

// Bytes the heap hands out now, in MB: unlike the resident size it does not keep what the
// allocator has not given back to the system, so growth here is memory really held.
double HeapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Resident size of the process, in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The full build: the four pieces of one set in weapon, armour, circlet and ring, common pieces
// in the other slots. They are put where the equipment screen puts them; the run scene's load
// takes them up as the account's.
bool WearFullBuild() {
    auto* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return false;
    const std::pair<Foundation::Settings::Name, const char*> pieces[] = {
        {Foundation::Settings::weaponInventory, "GaiaMarkBlade"}, {Foundation::Settings::armorInventory, "GaiaMarkMail"},
        {Foundation::Settings::circletInventory, "GaiaMarkCirclet"}, {Foundation::Settings::ringInventory, "GaiaMarkRing"},
        {Foundation::Settings::beltInventory, "HideBelt"}, {Foundation::Settings::necklaceInventory, "CopperNecklace"},
        {Foundation::Settings::bracerInventory, "SteelBracer"}};
    for (const auto& [slot, id] : pieces) {
        Items::Inventory* inventory = inventories->Find(slot);
        const auto gear = Items::Items::TryGetGear(id);
        if (!inventory || !gear) return false;
        std::shared_ptr<Items::EquipableGear> piece = gear->Clone();
        piece->AssignNewInstanceId();
        inventory->ClearSlot(0);
        if (!inventory->AddItem(*piece, 1)) return false;
    }
    // Owned at once, as a piece taken from the shop or the crafter is.
    if (auto* gear = Gear::GearingManager::TryInstance()) gear->AcquireHeldGear();
    return true;
}

// What the glyph master's screen lets a player do between runs: every point on the first node
// of the class's paths that still takes one.
int SpendGlyphPoints() {
    auto* glyphs = Glyphs::GlyphPathsManager::TryInstance();
    if (!glyphs) return 0;
    int spent = 0;
    for (bool placed = true; placed && glyphs->AvailableGlyphPoints() > 0;) {
        placed = false;
        for (Glyphs::GlyphPathSO* path : glyphs->CurrentPaths()) {
            for (Glyphs::GlyphNodeSO* node : path->GetPathNodes())
                if (glyphs->TryAssignPoint(*path, *node)) {
                    placed = true;
                    ++spent;
                    break;
                }
            if (placed) break;
        }
    }
    return spent;
}

struct RunFigures {
    int level = 0, hp = 0, atk = 0, blessings = 0, gearLevels = 0, setTiers = 0;
};

RunFigures Figures() {
    RunFigures out;
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    const Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (c) {
        out.level = c->entityStats->GetLevel();
        out.hp = c->health->GetMaxHP();
        out.atk = static_cast<int>(c->entityStats->GetCurrentStat(Combat::Stats::ATK));
        if (const auto* passives = c->object().GetComponentInChildren<Passives::PlayerPassivesManager>())
            out.blessings = static_cast<int>(passives->PassivesAcquired().size());
    }
    if (const auto* gear = Gear::GearingManager::TryInstance()) {
        for (const auto& [slot, id] : gear->equippedGears)
            if (const Gear::GearInstance* piece = gear->Find(id)) out.gearLevels += piece->GearLevel + 1;
        out.setTiers = static_cast<int>(gear->sets.activeSets.size());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool newAccount = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--new") == 0)
            newAccount = true;
        else
            args.emplace_back(argv[i]);
    }
    const int floors = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 10;
    const auto seed = static_cast<std::uint32_t>(args.size() > 1 ? std::strtoul(args[1].c_str(), nullptr, 10) : 7);
    const std::string className = args.size() > 2 ? args[2] : "Warrior";
    // DUSKREACH_ALLOC_TRACE=1: list where the world's frames of plain play allocate (slow; figures
    // are off), or with DUSKREACH_ALLOC_LOADS=1 its frames of a load instead;
    // DUSKREACH_ALLOC_FRAME=N traces only frame N, as DUSKREACH_ALLOC_FRAMES=1 numbers the frames
    // it lists (those where the world allocated more than 20 times, and whether a floor ended or
    // a room was entered in them).
    const bool traceAllocations = std::getenv("DUSKREACH_ALLOC_TRACE") != nullptr;
    const bool traceLoads = std::getenv("DUSKREACH_ALLOC_LOADS") != nullptr;
    const long traceFrame = std::getenv("DUSKREACH_ALLOC_FRAME") ? std::atol(std::getenv("DUSKREACH_ALLOC_FRAME")) : -1;
    // A player folder of its own, the advertisement consent already answered: the real one's
    // question (or its absence) must not decide how the climb goes.
    Testing::TempFolder playerFolder;
    playerFolder.Write("duskreach/preferences.json", R"({"HasSetGDPRConsent":1,"GDPRConsent":0})");
    setenv("XDG_DATA_HOME", playerFolder.path().c_str(), 1);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);

    Testing::ShippedGame game;
    if (!game.EnterTitle()) {
        std::fprintf(stderr, "the title did not load the classes\n");
        return 1;
    }
    if (!newAccount && !WearFullBuild()) {
        std::fprintf(stderr, "the full build's gear could not be put on\n");
        return 1;
    }
    std::printf("%s, %s, seed %u\n", className.c_str(), newAccount ? "a new account" : "full build (set of four, blessings)", seed);
    using Clock = std::chrono::steady_clock;
    double worstMs = 0.0, wallSeconds = 0.0;
    long frames = 0, measuredFrames = 0, measuredAllocations = 0, gameAllocations = 0;
    // The world's frames split by what happened in them: a floor ended or a room was entered
    // (saving, building a room) against the frames of plain play.
    long changeFrames = 0, changeAllocations = 0;
    int played = 0, runs = 0, baseObjects = 0, basePools = 0;
    int secondRunObjects = 0;
    double secondRunResident = 0.0, peakResident = 0.0;
    bool failed = false;
    std::vector<std::string> runLines;
    std::printf("%6s %5s %6s %8s %8s %6s %16s\n", "floor", "run", "frame", "objects", "enemies", "pooled", "state hash");
    while (played < floors && !failed) {
        ++runs;
        const int glyphsSpent = runs > 1 ? SpendGlyphPoints() : 0;
        game.LoadRun(className);
        // The scene changes at the next frame: the ended run's controller goes first.
        for (int i = 0; i < 600 && RunOver(); ++i) game.world().Step(Testing::ScriptedPlayer::kFrame);
        auto player = std::make_unique<Testing::ScriptedPlayer>(game.world());
        int floor = 0;
        const double residentAtStart = ResidentMb();
        const double heapAtStart = HeapInUseMb();
        int objectsAtStart = -1;
        while (played < floors) {
            // Up to the floor's start, then the floor itself.
            const bool started = player->PlayUntil([&] { return Playing(floor) || RunOver(); }, 120.f);
            if (!started || RunOver()) break;
            const int objects = static_cast<int>(game.world().objectCount());
            const int pooled = PooledObjects();
            if (objectsAtStart < 0) objectsAtStart = objects;
            std::printf("%6d %5d %6ld %8d %8zu %6d %016llx\n", played + 1, runs, frames, objects,
                        Enemies::Enemy::AliveEnemies().size(), pooled,
                        static_cast<unsigned long long>(Testing::PlayStateHash(game.world())));
            // The first thirty floors (several runs, the floors past the fifth among them) meet most
            // kinds of enemy and their pooled shots and effects.
            if (played < 30) {
                baseObjects = std::max(baseObjects, objects);
                basePools = std::max(basePools, pooled);
            } else if (objects > 2 * baseObjects || pooled > 2 * basePools + 8) {
                std::printf("unbounded on floor %d: %d objects (first floors %d), %d pooled (first floors %d)\n", played + 1, objects,
                            baseObjects, pooled, basePools);
                failed = true;
                break;
            }
            ++played;
            const Foundation::GameManager* run = Foundation::GameManager::Instance();
            for (int guard = 0; guard < 60 * 600 && !player->stuck() && !RunOver() && run->currentDungeonFloor == floor; ++guard) {
                const long before = Bench::AllocationCount();
                const auto t0 = Clock::now();
                player->BeforeFrame();
                const Dungeon::Room* roomBefore = run->GetCurrentRoom();
                const int floorBefore = run->currentDungeonFloor;
                const bool loadingBefore = Loading(run);
                const long gameBefore = Bench::AllocationCount();
                const bool traced = traceAllocations && played > 1 && (traceFrame < 0 || traceFrame == frames);
                Bench::TraceAllocations(traced);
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
                const bool load = loadingBefore || Loading(run);
                const bool change = !run || run->currentDungeonFloor != floorBefore || run->GetCurrentRoom() != roomBefore || load;
                if (std::getenv("DUSKREACH_ALLOC_FRAMES") && played > 1 && gameAfter - gameBefore > 20)
                    std::fprintf(stderr, "frame %ld: %ld allocations%s%s%s\n", frames - 1, gameAfter - gameBefore,
                                 run && run->currentDungeonFloor != floorBefore ? " floor" : "",
                                 run && run->GetCurrentRoom() != roomBefore ? " room" : "", load ? " load" : "");
                // Only a frame that was traced is taken back: another would take the last traced one.
                if (traced && change != traceLoads) Bench::ForgetTracedFrame();
                if (played > 1 && change) {
                    ++changeFrames;
                    changeAllocations += gameAfter - gameBefore;
                }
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
        const RunFigures figures = Figures();
        const double resident = ResidentMb();
        peakResident = std::max(peakResident, resident);
        char line[480];
        std::snprintf(line, sizeof line,
                      "run %d ended on floor %d (%s): level %d, %d HP, %d ATK, %d blessings, gear levels %d, %d set tiers on, "
                      "%d glyph points spent before it; %d objects at its start; resident %.1f MB at its start, %.1f MB at its end; "
                      "heap in use %.1f MB at its start",
                      runs, run ? run->GetCurrentFloor() : 0,
                      run && run->runOutcome() == Foundation::GameState::GameWon ? "won" : RunOver() ? "lost" : "playing",
                      figures.level, figures.hp, figures.atk, figures.blessings, figures.gearLevels, figures.setTiers, glyphsSpent,
                      objectsAtStart, residentAtStart, resident, heapAtStart);
        std::printf("%s\n", line);
        runLines.emplace_back(line);
        // From the third run on, a run starts as the second did: what ended runs left is gone.
        if (runs == 2) {
            secondRunObjects = objectsAtStart;
            secondRunResident = residentAtStart;
        } else if (runs > 2 && objectsAtStart >= 0 &&
                   (objectsAtStart > secondRunObjects + secondRunObjects / 20 || residentAtStart > secondRunResident * 1.1 + 16.0)) {
            std::printf("run %d starts bigger than the second: %d objects (then %d), %.1f MB (then %.1f)\n", runs, objectsAtStart,
                        secondRunObjects, residentAtStart, secondRunResident);
            failed = true;
        }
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
    const double speed = gameSeconds / std::max(wallSeconds, 1e-9);
    std::printf("\nfloors %d, runs %d, frames %ld\n", played, runs, frames);
    for (const std::string& line : runLines) std::printf("  %s\n", line.c_str());
    std::printf("%-52s %12s   %s\n", "figure", "measured", "aim");
    std::printf("%-52s %12.0f   at least 300 (%.1f game s in %.2f wall s)\n", "game seconds per wall second", speed, gameSeconds, wallSeconds);
    std::printf("%-52s %9.3f ms   under 0.167 ms (100x a 60 Hz frame)\n", "mean frame", frames ? wallSeconds * 1000.0 / frames : 0.0);
    std::printf("%-52s %9.3f ms   under 16.7 ms (one 60 Hz frame)\n", "worst frame", worstMs);
    std::printf("%-52s %12.1f   (with the scripted player's own looking)\n", "allocations per frame after the first floors",
                measuredFrames ? static_cast<double>(measuredAllocations) / measuredFrames : 0.0);
    std::printf("%-52s %12.2f   0\n", "  of which the world's frame",
                measuredFrames ? static_cast<double>(gameAllocations) / measuredFrames : 0.0);
    const long plainFrames = measuredFrames - changeFrames;
    std::printf("%-52s %12.2f   (%ld frames)\n", "    in frames of a load or a room entered",
                changeFrames ? static_cast<double>(changeAllocations) / changeFrames : 0.0, changeFrames);
    std::printf("%-52s %12.2f   (%ld frames)\n", "    in all other frames",
                plainFrames ? static_cast<double>(gameAllocations - changeAllocations) / plainFrames : 0.0, plainFrames);
    std::printf("%-52s %9.1f MB   no growth from run 2 on (run 2 began at %.1f MB)\n", "peak resident size", peakResident, secondRunResident);
    std::printf("%s\n", failed ? "FAILED" : "ok");
    if (traceAllocations) Bench::PrintAllocationSites(std::getenv("DUSKREACH_ALLOC_SITES") ? std::atoi(std::getenv("DUSKREACH_ALLOC_SITES")) : 25);
    game.Close();
    return failed ? 1 : 0;
}
