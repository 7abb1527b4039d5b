#pragma once
// The whole game played by code, as a person plays it: from the title into the town, to the ship
// captain and up the tower (the scripted player fights the floors), through the end screens back
// to the town, and there to the characters whose screens make the next run stronger: the glyph
// master's tree, the warehouse keeper's bag and gear, the herald's claims. In the town it uses
// the keyboard only (walking keys, E, Tab to move the focus frame onto what it wants, Enter).
//
// Every input is recorded per process: the keys of the town and the screens, and each scripted
// player's log with the frames it lived. Replay gives them again on their frames, deciding
// nothing, so that a recorded loop can be played back, restarts included.
#include "support/input_log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Testing {

class ScriptedPlayer;
class TitleFixture;

struct LoopPlayerDef {
    // A run that clears this floor (1-based) is quit there from the pause menu; 0 for no cap.
    int maxFloors = 0;
    // Game time a run may take before it is quit.
    float maxRunSeconds = 900.f;
};

// What one run showed.
struct LoopRun {
    // The highest floor played (1-based); 0 when the tower was never entered.
    int floorReached = 0;
    // The character as the first floor began.
    float attack = 0.f, health = 0.f, defense = 0.f;
    // The highest level the character reached in the run.
    int level = 0;
    // Worn gear pieces as the first floor began.
    int gearWorn = 0;
    // "fell", "quit at the cap", "won", "out of time" or what got stuck.
    std::string end;
    // Back in the town after the end screens.
    bool inTown = false;
};

// What a town visit did.
struct TownVisit {
    int glyphPointsSpent = 0;
    int gearEquipped = 0;
    int claims = 0;
    // The steps that could not be done, each with what the screen showed.
    std::vector<std::string> problems;
};

// The inputs of one process: its keys, and every scripted player with the frames it was made and
// let go on.
struct LoopSession {
    struct Tower {
        std::int64_t made = 0, gone = 0;
        InputLog inputs;
    };
    InputLog keys;
    std::vector<Tower> towers;
    std::int64_t lastFrame = 0;
};
using LoopRecord = std::vector<LoopSession>;

class LoopPlayer {
public:
    LoopPlayer(TitleFixture& game, LoopPlayerDef def = {});
    ~LoopPlayer();
    LoopPlayer(const LoopPlayer&) = delete;
    LoopPlayer& operator=(const LoopPlayer&) = delete;

    // Starts the title and goes on into the town (the first account is made there).
    bool EnterTown();
    // From the town up the tower and back to the town.
    LoopRun PlayRun();
    // The characters of the town, each used if it has something to give.
    TownVisit VisitTown();
    // Quits the game and starts it again on the same save, into the town; onStart runs before the
    // new process's title loads (the test seeds there).
    bool Restart(const std::function<void()>& onStart);
    // The inputs so far; the current process's are closed at the current frame.
    LoopRecord Record() const;

    // Plays a record back on a fresh fixture: onEnd after each process's last frame, then a
    // restart and onStart before the next process's title.
    static void Replay(TitleFixture& game, const LoopRecord& record, const std::function<void()>& onStart,
                       const std::function<void()>& onEnd);

private:
    bool ChooseWhenShown(const std::string& label, float seconds = 10.f);
    bool SpendGlyphPoints(TownVisit& visit);
    bool WearBetterGear(TownVisit& visit);
    bool ClaimRewards(TownVisit& visit);
    bool BackToSquare(const char* porter);
    bool LeaveRun(LoopRun& run);

    TitleFixture& game_;
    LoopPlayerDef def_;
    LoopRecord done_;
    std::vector<LoopSession::Tower> towers_;
    // The slot each kind of piece went on when it was first tried.
    std::map<std::string, std::string> kindSlot_;
};

// The account's state as the town holds it: the inventories item by item, the glyph points and
// the gear worn, with the run state and random sources of the play state hash.
std::uint64_t LoopStateHash(TitleFixture& game);
std::string LoopStateText(TitleFixture& game);

}  // namespace Duskreach::Testing
