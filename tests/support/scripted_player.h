#pragma once
// A player made of code for the real run scene: each frame it looks at the floor the way a
// person at the screen would, and answers through a scripted gamepad and keyboard only. It walks
// the floor's walkable cells to the next room it has not cleared, fights the room's enemies
// (attack in reach, dodge a strike being wound up, cast the skills that are ready), spends its
// skill points, walks over what the floor drops, opens the boss room once it may and takes the
// way on when the floor is done.
//
// It reads only what a person sees: the room tiles, the enemies and threats drawn on them, the
// floor portals and the buttons and texts of the interface. It changes nothing itself: it walks
// into the open portal, spends a skill point on the "+" over a skill and a card of the window
// that opens, and takes a revive on the window's "Revive", each a click of the pointer on what
// is shown. Like a person it watches what is coming: telegraphs on the
// ground, hostile pools, blows being wound up and charging bodies; it walks out of them, or
// dashes when a blow lands too soon to walk, and waits outside rather than stepping back in.
//
// DUSKREACH_PLAY_TRACE=1 prints what it sees every half second (2: every frame) and the map it
// read when stuck; DUSKREACH_PLAY_DAMAGE=1 prints every hit it takes and from what.
//
// Every input it gives, pad, keys and pointer clicks, is written to an input log that can be
// saved and replayed: a replaying player gives the logged inputs on their frames and decides
// nothing itself.
//
// It reports itself stuck when nothing has moved on for stuckSeconds of game time: no enemy hurt
// or gone, no room entered or cleared, no floor or run state changed and no step closer to where
// it is going. A floor whose portal never opens, or a fall with no "Revive" to press, ends so.
#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "support/input_log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class ScriptedInputDevice;
}
namespace Duskreach::Enemies {
class Enemy;
namespace Telegraphs {
class EnemyPooledIndicator;
}
}
namespace Duskreach::Combat {
class CombatEvents;
class DamageZone;
}

namespace Duskreach::Testing {

struct ScriptedPlayerDef {
    float stuckSeconds = 30.f;
    // Replays this log instead of deciding.
    std::optional<InputLog> replay;
};

class ScriptedPlayer {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit ScriptedPlayer(Engine::World& world, ScriptedPlayerDef def = {});
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Decides (or replays) and steps the world one frame.
    void Step();
    // Step's halves around the world's frame (the climb bench counts the world's part alone).
    void BeforeFrame();
    void AfterFrame();
    // Steps until the test holds, the player is stuck or maxSeconds of game time went by; true
    // when the test held.
    template <class Test>
    bool PlayUntil(Test&& test, float maxSeconds) {
        const int limit = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < limit && !stuck(); ++i) {
            if (test()) return true;
            Step();
        }
        return test();
    }

    bool stuck() const { return !stuckReport_.empty(); }
    // What the floor looked like when nothing moved on any more; empty while not stuck.
    const std::string& stuckReport() const { return stuckReport_; }
    const InputLog& inputs() const { return log_; }

    // What the player has seen so far.
    int roomsEntered() const { return roomsEntered_; }
    int enemiesKilled() const { return enemiesKilled_; }
    int bossesKilled() const { return bossesKilled_; }
    // Enemies killed while the player was in a boss room.
    int bossRoomKills() const { return bossRoomKills_; }
    // Melee or shot steps the character started.
    int attacks() const { return attacks_; }
    int skillsCast() const { return skillsCast_; }
    int dodges() const { return dodges_; }
    int pointsSpent() const { return pointsSpent_; }
    // The reward cards it took, each as the card read when it was clicked.
    const std::vector<std::string>& rewardsTaken() const { return rewardsTaken_; }
    bool bossRoomReached() const { return bossRoomReached_; }
    // Steps taken out of a telegraph, a pool or a charger's way.
    int sidesteps() const { return sidesteps_; }

private:
    struct Nav;
    // What a person sees coming on the floor: a telegraph filling on the ground, a hostile pool,
    // a swing being wound up, a charging body. A circle, or a ray (a box along its axis).
    struct Threat {
        float x = 0.f, y = 0.f, radius = 0.f;
        bool ray = false;
        float ux = 0.f, uy = 1.f, halfWidth = 0.f, halfLength = 0.f;
        // About to land: no time to walk out.
        bool soon = false;
    };
    void SeeThreats();
    bool Threatened(float x, float y, float margin, bool soonOnly = false) const;
    // The shortest walk out of every threat, towards the given point where it can; none when
    // every way is walled or threatened.
    std::optional<std::pair<float, float>> Escape(Engine::Vec3 at, float towardX, float towardY, float keep) const;
    void Decide();
    void Replay();
    void Fight();
    void WalkTo(float x, float y);
    void StandStill();
    void Move(float x, float y);
    // How far clear of a threat's edge the player's middle keeps (its body's half width and a bit).
    static constexpr float kThreatMargin = 0.45f;
    void Stick(const char* control, float x, float y);
    void Button(const char* control, bool down);
    // A press and release of the pointer at a screen point, logged as "click".
    void Click(Engine::Vec2 at);
    // Spends a point through the "+" and the upgrade window; true while that is under way.
    bool SpendPoints();
    // A floor portal drawn on the floor: the nearest fully open one, else the nearest one still
    // opening; none while none is drawn.
    struct SeenPortal {
        Engine::Vec3 at;
        bool open = false;
    };
    std::optional<SeenPortal> ShownPortal() const;
    // The architect's figure drawn on the floor and not yet visited for what it offers.
    std::optional<Engine::Vec3> ShownArchitect() const;
    // Takes a card of the reward window, or asks the figure's panel for its rewards; true while
    // that is under way.
    bool TakeRewards();
    void TakePortal(const SeenPortal& portal);
    bool FollowPath(int targetX, int targetY);
    std::optional<std::pair<int, int>> NextRoomCell();
    bool LineFree(float x0, float y0, float x1, float y1) const;
    std::optional<std::pair<float, float>> StepAway(const std::vector<Enemies::Enemy*>& enemies) const;
    void WatchProgress();
    void WatchAttacks();
    // The Mage: a healer in sight before the nearest enemy, and its skills where they pay.
    Enemies::Enemy* MageTarget(const std::vector<Enemies::Enemy*>& enemies, Engine::Vec3 at) const;
    bool MageCast(const std::vector<Enemies::Enemy*>& enemies, const Enemies::Enemy& target, Engine::Vec3 at);

    Engine::World* world_;
    ScriptedPlayerDef def_;
    std::unique_ptr<Engine::ScriptedInputDevice> pad_;
    std::unique_ptr<Engine::ScriptedInputDevice> keys_;
    std::unique_ptr<Nav> nav_;
    InputLog log_;
    std::size_t replayAt_ = 0;
    std::int64_t frame_ = 0, navReadAt_ = -1000;

    // Controls as last given, so that only changes reach the device and the log.
    struct Held {
        std::string control;
        float x = 0.f, y = 0.f;
    };
    std::vector<Held> held_;

    int roomsEntered_ = 0, enemiesKilled_ = 0, bossesKilled_ = 0, bossRoomKills_ = 0, attacks_ = 0;
    bool inBossRoom_ = false;
    int skillsCast_ = 0, dodges_ = 0, pointsSpent_ = 0, sidesteps_ = 0;
    std::vector<Threat> threats_;
    // Finding buffers, kept for their room.
    std::vector<Enemies::Telegraphs::EnemyPooledIndicator*> indicatorsSeen_;
    std::vector<Combat::DamageZone*> zonesSeen_;
    // Blows seen starting and not landed yet: a swing lands in front of the enemy toward where it
    // aimed (it follows the body), a spell on the aimed point.
    struct Blow {
        const void* hub = nullptr;
        bool swing = true;
        float x = 0.f, y = 0.f;
        // The frame it lands on, and the last frame it is watched.
        std::int64_t lands = 0, until = 0;
    };
    std::vector<Blow> blows_;
    // Each enemy's hub, watched for the blows it starts.
    std::vector<std::pair<Engine::Handle<Combat::CombatEvents>, Engine::Connection>> enemyWatch_;
    bool bossRoomReached_ = false;
    float dodgeWait_ = 0.f, skillWait_ = 0.f, attackHeld_ = 0.f, retreatSeconds_ = 0.f;
    int skillTurn_ = 0;
    int castSlot_ = 0, castFrames_ = 0;
    // An aim held through the cast instead of the way to the target (a spot skill's reach).
    std::optional<std::pair<float, float>> castAim_;
    float pathDistance_ = 1e9f;
    bool reviveAsked_ = false;
    bool floorStarted_ = false;
    float deadSeconds_ = 0.f;
    // The skill point under way: the "+" pressed, then a card of the window that opened.
    enum class Upgrade { Idle, Opening, Closing };
    Upgrade upgrade_ = Upgrade::Idle;
    std::int64_t upgradeSince_ = 0, upgradeLookedAt_ = -1000;
    Engine::Vec2 upgradePlus_{};
    // Buttons shown before the "+" was pressed: what appears after it is the window's.
    std::vector<Engine::Vec2> upgradeBefore_;
    // "+" that opened nothing (a skill at its limit), and the frame they may be tried again.
    std::vector<std::pair<Engine::Vec2, std::int64_t>> upgradeRefused_;
    // Frames stood on the portal without it taking the player, and a step off it.
    std::vector<std::string> rewardsTaken_;
    std::int64_t rewardLookedAt_ = -1000;
    bool rewardWindowUp_ = false;
    std::string pendingReward_;
    // Cards of this floor whose pick was refused (the bag was full): another is chosen instead;
    // with every card refused the figure is left.
    std::vector<std::string> rewardsRefused_;
    std::string lastPicked_;
    std::int64_t lastPickClosedAt_ = -1000;
    bool rewardsGivenUp_ = false;
    int retraceStaged_ = 0;
    // Where a figure was met that offered no rewards (the way up): walked to no more.
    std::vector<Engine::Vec3> architectsDone_;
    int architectsFloor_ = -1;
    int portalFrames_ = 0;
    std::int64_t portalStepOffUntil_ = -1;
    std::pair<float, float> portalStepOff_{};

    // Progress watch.
    std::uint64_t lastSignature_ = 0;
    float bestDistance_ = 1e9f;
    float quietSeconds_ = 0.f;
    std::string stuckReport_;
    std::string lastRoom_;
    Engine::Connections listening_;
    const void* watchedHub_ = nullptr;
    Engine::Connection attackWatch_, damageWatch_;
};

// A hash of the world's play state: the floor, the run state, the random sources, the player's
// place, hit points and mana, and every live enemy's place, hit points and brain state.
std::uint64_t PlayStateHash(Engine::World& world);
// The floor as built: every room's id, kind, bounds and enemy selection, in the builder's order.
std::uint64_t FloorLayoutHash();
// The same, readable, for a failed comparison.
std::string PlayStateText(Engine::World& world);

}  // namespace Duskreach::Testing
