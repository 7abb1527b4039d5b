#include "support/scripted_player.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "dungeon/advance_floor_portal.h"
#include "dungeon/architect_avatar.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "enemies/effects/apply_aoe_healing_effect.h"
#include "enemies/effects/apply_healing_effect.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_colliders.h"
#include "enemies/enemy_action_player.h"
#include "enemies/contact/contact_hitbox.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_zone.h"
#include "combat/boon_zone.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "enemies/enemy_phase.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/core/random.h"
#include "engine/canvas/event_system.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/game_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "support/screen_reader.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "abilities/ability.h"
#include "abilities/effects/add_combat_event.h"
#include "foundation/shared/damage_result.h"
#include "combat/entity_stats.h"
#include <map>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <queue>
#include <sstream>

namespace Duskreach::Testing {

using Foundation::GameManager;
using Foundation::GameState;
using Foundation::GameStaticEvents;

namespace {

constexpr std::array<const char*, 25> kStateNames = {
    "Spawn", "Idle", "Roam", "Chase", "CombatIdle", "Combat", "CheckLineOfSight", "Recover", "Flee",
    "Death", "PlayerDefeated", "KnockedBack", "Freeze", "Stun", "Immobilize", "Fear", "Stagger",
    "BossSpawn", "BossCombatPrep", "BossChase", "BossCombat", "BossBurstCombat", "Cooldown", "PhaseSwitch",
    "BossStaggered"};

// The brain state's name, or "?" for none known.
const char* StateName(Enemies::Enemy& enemy) {
    Enemies::EnemyAI* ai = enemy.brain.get();
    if (!ai || !ai->currentState) return "-";
    for (const char* name : kStateNames)
        if (ai->states().Find(name) == ai->currentState) return name;
    return "?";
}

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(const std::string& s) { Bytes(s.data(), s.size()); }
};

std::vector<Enemies::Enemy*> LiveEnemies() {
    std::vector<Enemies::Enemy*> out;
    for (Enemies::Enemy* e : Enemies::Enemy::AliveEnemies())
        if (e && e->object().activeInHierarchy() && e->health && !e->health->IsDead()) out.push_back(e);
    return out;
}

const char* kSkillButtons[] = {"leftShoulder", "rightShoulder", "rightTrigger", "t"};

}  // namespace

// The floor's walkable cells, one unit a cell, from every placed room's penalty grid, and the
// walking distance to one goal cell (cells near a wall cost more, so that paths keep off them).
struct ScriptedPlayer::Nav {
    const void* builtFor = nullptr;
    std::size_t roomCount = 0;
    bool bossOpen = false;
    std::size_t placed = 0;
    int minX = 0, minY = 0, width = 0, height = 0;
    std::vector<std::uint8_t> walkable;
    std::vector<float> distance;
    int goalX = std::numeric_limits<int>::min(), goalY = 0;

    bool Walkable(int x, int y) const {
        x -= minX;
        y -= minY;
        return x >= 0 && y >= 0 && x < width && y < height && walkable[static_cast<std::size_t>(x + y * width)];
    }
    float Distance(int x, int y) const {
        x -= minX;
        y -= minY;
        if (x < 0 || y < 0 || x >= width || y >= height || distance.size() != walkable.size())
            return std::numeric_limits<float>::infinity();
        return distance[static_cast<std::size_t>(x + y * width)];
    }

    void Build(const Dungeon::DungeonBuilder& builder) {
        builtFor = builder.GetEntranceRoom();
        roomCount = builder.dungeonBuilderRoomDictionary.size();
        goalX = std::numeric_limits<int>::min();
        bool first = true;
        int maxX = 0, maxY = 0;
        for (const auto& [id, room] : builder.dungeonBuilderRoomDictionary) {
            if (first) {
                minX = room->lowerBounds.x, minY = room->lowerBounds.y, maxX = room->upperBounds.x, maxY = room->upperBounds.y;
                first = false;
            }
            minX = std::min(minX, room->lowerBounds.x - 1);
            minY = std::min(minY, room->lowerBounds.y - 1);
            maxX = std::max(maxX, room->upperBounds.x + 1);
            maxY = std::max(maxY, room->upperBounds.y + 1);
        }
        width = maxX - minX + 1;
        height = maxY - minY + 1;
        walkable.assign(static_cast<std::size_t>(width * height), 0);
        for (const auto& [id, room] : builder.dungeonBuilderRoomDictionary) {
            const Dungeon::InstantiatedRoom* placed = room->instantiatedRoom.get();
            if (!placed) continue;
            const Dungeon::RoomPenaltyGrid& grid = placed->aStarRoomMovementPenalty;
            for (int j = 0; j < grid.height(); ++j)
                for (int i = 0; i < grid.width(); ++i) {
                    if (!grid.IsWalkable(i, j)) continue;
                    // From where the room stands now: its grid may have been laid before it was placed.
                    const auto cell = grid.IndexToCell(i, j);
                    const Engine::Vec3 origin = placed->object().position();
                    const int x = static_cast<int>(std::floor(origin.x)) + cell.x - minX, y = static_cast<int>(std::floor(origin.y)) + cell.y - minY;
                    if (x >= 0 && y >= 0 && x < width && y < height) walkable[static_cast<std::size_t>(x + y * width)] = 1;
                }
        }
    }

    void Goal(int gx, int gy) {
        // A goal off the cells (an enemy pressed into a wall): the nearest cell that is on them.
        if (!Walkable(gx, gy)) {
            for (int r = 1, found = 0; r <= 4 && !found; ++r)
                for (int dy = -r; dy <= r && !found; ++dy)
                    for (int dx = -r; dx <= r && !found; ++dx)
                        if ((std::abs(dx) == r || std::abs(dy) == r) && Walkable(gx + dx, gy + dy)) gx += dx, gy += dy, found = 1;
        }
        if (gx == goalX && gy == goalY) return;
        goalX = gx;
        goalY = gy;
        distance.assign(walkable.size(), std::numeric_limits<float>::infinity());
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const int start = (gx - minX) + (gy - minY) * width;
        if (!Walkable(gx, gy)) return;
        distance[static_cast<std::size_t>(start)] = 0.f;
        open.push({0.f, start});
        while (!open.empty()) {
            auto [d, at] = open.top();
            open.pop();
            if (d > distance[static_cast<std::size_t>(at)]) continue;
            const int x = at % width + minX, y = at / width + minY;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((!dx && !dy) || !Walkable(x + dx, y + dy)) continue;
                    // No corner cutting.
                    if (dx && dy && (!Walkable(x + dx, y) || !Walkable(x, y + dy))) continue;
                    float step = dx && dy ? 1.4142f : 1.f;
                    for (int k = 0; k < 8; ++k) {
                        static constexpr int kx[] = {1, -1, 0, 0, 1, 1, -1, -1}, ky[] = {0, 0, 1, -1, 1, -1, 1, -1};
                        if (!Walkable(x + dx + kx[k], y + dy + ky[k])) {
                            step += 2.f;
                            break;
                        }
                    }
                    const int next = (x + dx - minX) + (y + dy - minY) * width;
                    if (d + step < distance[static_cast<std::size_t>(next)]) {
                        distance[static_cast<std::size_t>(next)] = d + step;
                        open.push({d + step, next});
                    }
                }
        }
    }
};

ScriptedPlayer::ScriptedPlayer(Engine::World& world, ScriptedPlayerDef def)
    : world_(&world), def_(std::move(def)), nav_(std::make_unique<Nav>()) {
    Engine::InputService& input = world.GetService<Engine::InputService>();
    pad_ = std::make_unique<Engine::ScriptedInputDevice>(input, Engine::DeviceKind::Gamepad, "ScriptedPad");
    keys_ = std::make_unique<Engine::ScriptedInputDevice>(input, Engine::DeviceKind::Keyboard, "ScriptedKeys");
    // The pointer, as the game's window has it: a replay runs with the same services.
    world.GetService<Engine::EventSystem>();
    listening_ += GameStaticEvents::OnRoomChanged.Subscribe([this](Engine::Handle<Dungeon::Room> room) {
        if (room && room->id != lastRoom_) {
            lastRoom_ = room->id;
            ++roomsEntered_;
            inBossRoom_ = room->roomNodeType && room->roomNodeType->isBossRoom;
            if (inBossRoom_) bossRoomReached_ = true;
        }
    });
    // Like a person, it waits for the floor's title before it moves: the controls of an advanced
    // floor come on under its fade already.
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Foundation::Settings::playingDungeonLevel) floorStarted_ = true;
    });
    listening_ += GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Dungeon::Biome) { floorStarted_ = false; });
    listening_ += GameStaticEvents::OnEnemyDefeated.Subscribe(
        [this](Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
            ++enemiesKilled_;
            if (inBossRoom_) ++bossRoomKills_;
            if (enemy && enemy->object().GetComponent<Enemies::BossAI>()) ++bossesKilled_;
        });
}

ScriptedPlayer::~ScriptedPlayer() = default;

void ScriptedPlayer::Step() {
    BeforeFrame();
    world_->Step(kFrame);
    AfterFrame();
}

void ScriptedPlayer::BeforeFrame() {
    frame_ = world_->clock().frameCount;
    if (def_.replay)
        Replay();
    else
        Decide();
}

void ScriptedPlayer::AfterFrame() {
    WatchProgress();
    WatchAttacks();
    // DUSKREACH_PLAY_TRACE=1: a line every half second of what the player sees.
    if (const char* trace = std::getenv("DUSKREACH_PLAY_TRACE"); trace && frame_ % std::max(1, std::atoi(trace) > 1 ? 1 : 30) == 0) {
        GameManager* run = GameManager::Instance();
        Player::Character* c = run ? run->GetCharacter() : nullptr;
        if (c) {
            const Engine::Vec3 p = c->object().position();
            std::string es;
            for (Enemies::Enemy* e : LiveEnemies()) {
                const Engine::Vec3 q = e->object().position();
                es += std::string(" ") + (e->EnemyDetails ? e->EnemyDetails->enemyName.substr(0, 6) : "?") + "/" + StateName(*e) + ":" + std::to_string(e->health->GetCurrentHp()) + "@" + std::to_string(std::hypot(q.x - p.x, q.y - p.y)).substr(0, 4);
            }
            std::printf("f%lld dg%d st%d p(%.2f,%.2f) hp%d mp%d go%.1f in%d act%d%s\n", static_cast<long long>(frame_), dodges_, static_cast<int>(run->gameState), p.x, p.y,
                        c->health->GetCurrentHp(), c->mana ? c->mana->GetCurrentMp() : -1, pathDistance_,
                        c->playerController->inputEnabled(), c->combatEntity ? c->combatEntity->InAction() : -1, es.c_str());
        }
    }
}

// ---- inputs ----------------------------------------------------------------------------------

void ScriptedPlayer::Stick(const char* control, float x, float y) {
    for (Held& h : held_)
        if (h.control == control) {
            if (h.x == x && h.y == y) return;
            h.x = x, h.y = y;
            pad_->Set(control, Engine::Vec2{x, y});
            log_.entries.push_back({frame_, control, x, y});
            return;
        }
    held_.push_back({control, x, y});
    pad_->Set(control, Engine::Vec2{x, y});
    log_.entries.push_back({frame_, control, x, y});
}

void ScriptedPlayer::Button(const char* control, bool down) {
    const float value = down ? 1.f : 0.f;
    Engine::ScriptedInputDevice& device = std::strcmp(control, "t") ? *pad_ : *keys_;
    auto give = [&] {
        if (down)
            device.Press(control);
        else
            device.Release(control);
        log_.entries.push_back({frame_, control, value, 0.f});
    };
    for (Held& h : held_)
        if (h.control == control) {
            if (h.x == value) return;
            h.x = value;
            give();
            return;
        }
    held_.push_back({control, value, 0.f});
    if (down) give();
}

void ScriptedPlayer::Click(Engine::Vec2 at) {
    log_.entries.push_back({frame_, "click", at.x, at.y});
    world_->GetService<Engine::EventSystem>().Click(at);
}

void ScriptedPlayer::Replay() {
    const std::vector<InputLogEntry>& entries = def_.replay->entries;
    for (; replayAt_ < entries.size() && entries[replayAt_].frame <= frame_; ++replayAt_) {
        const InputLogEntry& e = entries[replayAt_];
        if (e.control == "click") {
            Click({e.x, e.y});
        } else if (e.control.find("Stick") != std::string::npos) {
            Stick(e.control.c_str(), e.x, e.y);
        } else {
            Button(e.control.c_str(), e.x != 0.f);
        }
    }
}

void ScriptedPlayer::StandStill() { Stick("leftStick", 0.f, 0.f); }

// A walk that would take the player into a threat it stands clear of waits instead: a person
// lets the telegraph land before stepping back in.
void ScriptedPlayer::Move(float x, float y) {
    if (Player::Character* c = GameManager::Instance() ? GameManager::Instance()->GetCharacter() : nullptr) {
        const Engine::Vec3 at = c->object().position();
        if (!Threatened(at.x, at.y, kThreatMargin) && Threatened(at.x + x * 0.6f, at.y + y * 0.6f, kThreatMargin)) {
            StandStill();
            return;
        }
    }
    Stick("leftStick", x, y);
}

void ScriptedPlayer::WalkTo(float x, float y) {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!c) return;
    const Engine::Vec3 at = c->object().position();
    if (!FollowPath(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))) {
        // Off the known cells: straight at it.
        const float dx = x - at.x, dy = y - at.y, len = std::sqrt(dx * dx + dy * dy);
        if (len > 1e-3f) Move(dx / len, dy / len);
    }
}

// Steps down the distance field from the player's cell; false when the player is not on it.
bool ScriptedPlayer::FollowPath(int targetX, int targetY) {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!c) return false;
    nav_->Goal(targetX, targetY);
    const Engine::Vec3 at = c->object().position();
    int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
    if (!std::isfinite(nav_->Distance(x, y))) {
        // Off the field (a doorway, a wall's edge): back to the nearest cell that is on it.
        float near = std::numeric_limits<float>::infinity();
        int nx = x, ny = y;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const float d = nav_->Distance(x + dx, y + dy) + std::hypot(float(dx), float(dy)) * 4.f;
                if (d < near) near = d, nx = x + dx, ny = y + dy;
            }
        if (!std::isfinite(near)) {
            // Cut off from the goal: the cells may have been read while a doorway was shut. Read
            // them again, once a second at most.
            if (Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance(); builder && frame_ - navReadAt_ > 60) {
                navReadAt_ = frame_;
                nav_->Build(*builder);
            }
            return false;
        }
        const float ddx = nx + 0.5f - at.x, ddy = ny + 0.5f - at.y, l = std::max(std::hypot(ddx, ddy), 1e-3f);
        Move(ddx / l, ddy / l);
        return true;
    }
    pathDistance_ = nav_->Distance(x, y);
    // Two cells ahead along the steepest way down, aiming at the cell's centre.
    for (int step = 0; step < 2; ++step) {
        int bx = x, by = y;
        float best = nav_->Distance(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (nav_->Distance(x + dx, y + dy) < best) best = nav_->Distance(x + dx, y + dy), bx = x + dx, by = y + dy;
        x = bx, y = by;
    }
    const float dx = x + 0.5f - at.x, dy = y + 0.5f - at.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.05f)
        StandStill();
    else
        Move(dx / len, dy / len);
    return true;
}

// ---- decisions -------------------------------------------------------------------------------

void ScriptedPlayer::Decide() {
    GameManager* run = GameManager::Instance();
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!run || !builder || !c || !c->playerController) return;
    // The rooms are placed over some frames, and the boss room's cells may only be laid out once
    // its stage opens: build again whenever any of that changed.
    const bool bossOpen = run->gameState == GameState::BossStage || run->gameState == GameState::EngagingBoss;
    std::size_t placed = 0;
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary)
        if (const Dungeon::InstantiatedRoom* r = room->instantiatedRoom.get()) placed += 1 + static_cast<std::size_t>(r->aStarRoomMovementPenalty.width());
    if (nav_->builtFor != builder->GetEntranceRoom() || nav_->roomCount != builder->dungeonBuilderRoomDictionary.size() ||
        nav_->bossOpen != bossOpen || nav_->placed != placed) {
        nav_->placed = placed;
        nav_->Build(*builder);
        nav_->bossOpen = bossOpen;
    }
    // Down: take the revive the window offers, once it has had a moment to show it. Without a
    // "Revive" to press nothing moves on, and the progress watch reports it.
    if (c->health && c->health->IsDead()) {
        StandStill();
        Button("buttonSouth", false);
        Button("leftTrigger", false);
        deadSeconds_ += kFrame;
        if (deadSeconds_ > 2.f && !reviveAsked_)
            if (std::optional<SeenButton> revive = FindVisibleButton(*world_, "Revive")) {
                reviveAsked_ = true;
                Click(revive->centre);
            }
        return;
    }
    deadSeconds_ = 0.f;
    reviveAsked_ = false;
    // A first run offers the tower's tour: skipped, as a player who knows the game would.
    if (frame_ % 10 == 0)
        if (const std::optional<SeenButton> skip = FindVisibleButton(*world_, Foundation::Utils::LocalizeString("SkipTutorial", "UI_Strings"));
            skip && FindVisibleButton(*world_, Foundation::Utils::LocalizeString("FollowTutorial", "UI_Strings"))) {
            Click(skip->centre);
            return;
        }
    // The reward window holds the controls while it is up: a card is taken first.
    if (TakeRewards()) {
        StandStill();
        Button("buttonSouth", false);
        return;
    }
    // A window it opened is seen through first (it may hold the controls while it is up).
    if (upgrade_ != Upgrade::Idle && SpendPoints()) {
        StandStill();
        Button("buttonSouth", false);
        return;
    }
    if (!floorStarted_ || !c->playerController->inputEnabled() || run->MessageOn()) {
        StandStill();
        return;
    }
    SeeThreats();

    const std::vector<Enemies::Enemy*> enemies = LiveEnemies();
    if (!enemies.empty()) {
        Fight();
        return;
    }
    Button("buttonSouth", false);
    Button("leftTrigger", false);
    // Between fights, like a person, it spends its points; it stands while the window is up.
    if (SpendPoints()) {
        StandStill();
        return;
    }
    // A pool left burning on the way: out of it first.
    if (const Engine::Vec3 at = c->object().position(); Threatened(at.x, at.y, kThreatMargin))
        if (std::optional<std::pair<float, float>> out = Escape(at, at.x, at.y, 0.f)) {
            Stick("leftStick", out->first, out->second);
            return;
        }
    if (std::optional<Engine::Vec3> figure = ShownArchitect()) {
        portalFrames_ = 0;
        WalkTo(figure->x, figure->y);
    } else if (std::optional<SeenPortal> portal = ShownPortal()) {
        TakePortal(*portal);
    } else if (std::optional<std::pair<int, int>> goal = NextRoomCell()) {
        WalkTo(goal->first + 0.5f, goal->second + 0.5f);
    } else {
        StandStill();
    }
}

namespace {

// The figure's panel: what it offers is read off its buttons.
constexpr const char* kRewardsLabel = "Rewards";
constexpr const char* kAdvanceLabel = "Next floor";

bool IsArchitectButton(const std::string& label) {
    return label == kRewardsLabel || label == kAdvanceLabel || label == "Shifted biome";
}

bool Near(Engine::Vec2 a, Engine::Vec2 b) { return std::fabs(a.x - b.x) < 1.f && std::fabs(a.y - b.y) < 1.f; }

}  // namespace

// A "+" lights over a skill while there are points to spend; its press opens the upgrade window
// on that skill's offer, whose cards become pressable a moment later. One card is taken, the
// leftmost; a window that shows none is shut on its "X". A "+" that opens nothing (the skill is
// at its limit) is left alone for a while.
bool ScriptedPlayer::SpendPoints() {
    constexpr std::int64_t kCardsWait = 120, kCloseWait = 150, kRefusedFor = 60 * 30, kLookEvery = 15;
    switch (upgrade_) {
        case Upgrade::Idle: {
            if (frame_ - upgradeLookedAt_ < kLookEvery) return false;
            upgradeLookedAt_ = frame_;
            std::erase_if(upgradeRefused_, [&](const auto& r) { return r.second <= frame_; });
            const std::vector<SeenButton> seen = VisibleButtons(*world_);
            const SeenButton* plus = nullptr;
            for (const SeenButton& b : seen) {
                if (b.label != "+") continue;
                if (std::any_of(upgradeRefused_.begin(), upgradeRefused_.end(), [&](const auto& r) { return Near(r.first, b.centre); })) continue;
                if (!plus || b.centre.x < plus->centre.x) plus = &b;
            }
            if (!plus) return false;
            upgradeBefore_.clear();
            for (const SeenButton& b : seen) upgradeBefore_.push_back(b.centre);
            upgradePlus_ = plus->centre;
            Click(upgradePlus_);
            upgrade_ = Upgrade::Opening;
            upgradeSince_ = frame_;
            return true;
        }
        case Upgrade::Opening: {
            const SeenButton* card = nullptr;
            const SeenButton* close = nullptr;
            const std::vector<SeenButton> seen = VisibleButtons(*world_);
            for (const SeenButton& b : seen) {
                if (std::any_of(upgradeBefore_.begin(), upgradeBefore_.end(), [&](Engine::Vec2 p) { return Near(p, b.centre); })) continue;
                if (IsArchitectButton(b.label)) continue;
                if (b.label == "X") {
                    close = &b;
                } else if (!card || b.centre.x < card->centre.x) {
                    card = &b;
                }
            }
            if (card) {
                Click(card->centre);
                ++pointsSpent_;
                upgrade_ = Upgrade::Closing;
                upgradeSince_ = frame_;
                return true;
            }
            if (frame_ - upgradeSince_ < kCardsWait) return true;
            // Nothing to choose: shut what opened, and leave this "+" for a while.
            if (close) Click(close->centre);
            upgradeRefused_.push_back({upgradePlus_, frame_ + kRefusedFor});
            upgrade_ = close ? Upgrade::Closing : Upgrade::Idle;
            upgradeSince_ = frame_;
            return true;
        }
        case Upgrade::Closing: {
            // Until the window is gone: nothing shown that was not there before the "+".
            const std::vector<SeenButton> seen = VisibleButtons(*world_);
            const bool windowUp = std::any_of(seen.begin(), seen.end(), [&](const SeenButton& b) {
                return b.label != "+" && std::none_of(upgradeBefore_.begin(), upgradeBefore_.end(), [&](Engine::Vec2 p) { return Near(p, b.centre); });
            });
            if (windowUp && frame_ - upgradeSince_ < kCloseWait) return true;
            upgrade_ = Upgrade::Idle;
            upgradeLookedAt_ = frame_;
            return true;
        }
    }
    return false;
}

// The window's title says a reward is to be chosen; the leftmost card is taken once it takes
// clicks (a click while it fades in is refused, and the title stays). At the figure, its panel's
// "Rewards" opens the window; a figure whose panel offers only the way up is left for the portal.
bool ScriptedPlayer::TakeRewards() {
    constexpr std::int64_t kLookEvery = 10;
    if (frame_ - rewardLookedAt_ < kLookEvery) return rewardWindowUp_;
    rewardLookedAt_ = frame_;
    rewardWindowUp_ = false;
    // Figures met on an earlier floor stood in its rooms, not in this one's.
    if (const GameManager* run = GameManager::Instance(); run && run->currentDungeonFloor != architectsFloor_) {
        architectsFloor_ = run->currentDungeonFloor;
        architectsDone_.clear();
        rewardsRefused_.clear();
        rewardsGivenUp_ = false;
        lastPicked_.clear();
    }
    const std::string screen = ScreenText(*world_);
    const std::vector<SeenButton> seen = VisibleButtons(*world_);
    const bool windowShown = screen.find("Choose a reward") != std::string::npos;
    if (!windowShown && !pendingReward_.empty()) {
        rewardsTaken_.push_back(pendingReward_);
        lastPicked_ = pendingReward_;
        lastPickClosedAt_ = frame_;
        pendingReward_.clear();
    }
    // The skipped floors' rewards: the top row's first card is staged, then confirmed.
    if (screen.find("Rewards of the floors you skipped") != std::string::npos) {
        auto find = [&](const char* label) -> const SeenButton* {
            for (const SeenButton& b : seen)
                if (b.label == label) return &b;
            return nullptr;
        };
        if (const SeenButton* yes = find("Yes")) {
            Click(yes->centre);
        } else if (retraceStaged_ == 0) {
            const SeenButton* top = nullptr;
            for (const SeenButton& b : seen)
                if (b.label != "Confirm" && (!top || b.centre.y > top->centre.y + 1.f || (std::fabs(b.centre.y - top->centre.y) <= 1.f && b.centre.x < top->centre.x)))
                    top = &b;
            if (top) {
                rewardsTaken_.push_back(top->label);
                Click(top->centre);
            }
            retraceStaged_ = 1;
        } else if (const SeenButton* confirm = find("Confirm")) {
            Click(confirm->centre);
        }
        rewardWindowUp_ = true;
        return true;
    }
    if (windowShown) {
        const SeenButton* card = nullptr;
        const auto refused = [&](const SeenButton& b) {
            return std::find(rewardsRefused_.begin(), rewardsRefused_.end(), b.label) != rewardsRefused_.end();
        };
        for (const SeenButton& b : seen)
            if (!IsArchitectButton(b.label) && !refused(b) && (!card || b.centre.x < card->centre.x)) card = &b;
        // Every card refused: one is pressed again only to close the window; the figure is left.
        if (!card) {
            for (const SeenButton& b : seen)
                if (!IsArchitectButton(b.label) && (!card || b.centre.x < card->centre.x)) card = &b;
            if (card) rewardsGivenUp_ = true;
        }
        if (card) {
            // A click while the window fades in is refused; the last one before it goes is the pick.
            pendingReward_ = card->label;
            Click(card->centre);
        }
        rewardWindowUp_ = true;
        return true;
    }
    for (const SeenButton& b : seen) {
        if (b.label == kRewardsLabel && !rewardsGivenUp_) {
            // Offered again by the same figure right after a pick: the pick was refused (a full
            // bag), so another card is chosen this time.
            constexpr std::int64_t kRefusedWithin = 120;
            if (!lastPicked_.empty() && frame_ - lastPickClosedAt_ < kRefusedWithin) {
                rewardsRefused_.push_back(lastPicked_);
                if (!rewardsTaken_.empty() && rewardsTaken_.back() == lastPicked_) rewardsTaken_.pop_back();
                lastPicked_.clear();
            }
            Click(b.centre);
            return true;
        }
        if (b.label == kAdvanceLabel || (b.label == kRewardsLabel && rewardsGivenUp_)) {
            if (GameManager* run = GameManager::Instance())
                if (Player::Character* c = run->GetCharacter()) {
                    const Engine::Vec3 at = c->object().position();
                    if (std::none_of(architectsDone_.begin(), architectsDone_.end(),
                                     [&](Engine::Vec3 p) { return std::hypot(p.x - at.x, p.y - at.y) < 3.f; }))
                        architectsDone_.push_back(at);
                }
        }
    }
    return false;
}

std::optional<Engine::Vec3> ScriptedPlayer::ShownArchitect() const {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!c) return std::nullopt;
    for (const Dungeon::ArchitectAvatar* a : world_->FindObjectsOfType<Dungeon::ArchitectAvatar>()) {
        if (!a->object().activeInHierarchy() || a->shown() < 0.99f) continue;
        const Engine::Vec3 q = a->object().position();
        if (std::any_of(architectsDone_.begin(), architectsDone_.end(), [&](Engine::Vec3 p) { return std::hypot(p.x - q.x, p.y - q.y) < 3.f; }))
            continue;
        // Standing at it: its panel is read next.
        const Engine::Vec3 at = c->object().position();
        if (std::hypot(q.x - at.x, q.y - at.y) < 0.8f) return std::nullopt;
        return q;
    }
    return std::nullopt;
}

std::optional<ScriptedPlayer::SeenPortal> ScriptedPlayer::ShownPortal() const {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!c) return std::nullopt;
    const Engine::Vec3 at = c->object().position();
    std::optional<SeenPortal> best;
    float bestGap = std::numeric_limits<float>::infinity();
    for (const Dungeon::AdvanceFloorPortal* p : world_->FindObjectsOfType<Dungeon::AdvanceFloorPortal>()) {
        if (!p->object().activeInHierarchy() || !p->shown()) continue;
        // Grown to its full width.
        const bool open = p->object().lossyScale().x >= Dungeon::AdvanceFloorPortal::kOpenScaleX * 0.99f;
        const Engine::Vec3 q = p->object().position();
        const float gap = std::hypot(q.x - at.x, q.y - at.y);
        if (best && (best->open && !open)) continue;
        if (best && best->open == open && gap >= bestGap) continue;
        best = SeenPortal{q, open};
        bestGap = gap;
    }
    return best;
}

// A portal still opening is waited for where the player stands; an open one is walked into. One
// that opened around the player takes it only on a fresh step in: standing on it a second
// without going anywhere, the player steps off and comes back.
void ScriptedPlayer::TakePortal(const SeenPortal& portal) {
    const Engine::Vec3 at = GameManager::Instance()->GetCharacter()->object().position();
    if (!portal.open) {
        portalFrames_ = 0;
        StandStill();
        return;
    }
    if (frame_ < portalStepOffUntil_) {
        Move(portalStepOff_.first, portalStepOff_.second);
        return;
    }
    if (std::hypot(portal.at.x - at.x, portal.at.y - at.y) > 0.6f) {
        portalFrames_ = 0;
        WalkTo(portal.at.x, portal.at.y);
        return;
    }
    StandStill();
    if (++portalFrames_ < 60) return;
    portalFrames_ = 0;
    for (const auto& [dx, dy] : {std::pair{0.f, -1.f}, {1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}}) {
        if (!nav_->Walkable(static_cast<int>(std::floor(at.x + dx * 2.5f)), static_cast<int>(std::floor(at.y + dy * 2.5f)))) continue;
        portalStepOff_ = {dx, dy};
        portalStepOffUntil_ = frame_ + 40;
        return;
    }
}

void ScriptedPlayer::Fight() {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run->GetCharacter();
    const Engine::Vec3 at = c->object().position();
    const std::vector<Enemies::Enemy*> enemies = LiveEnemies();
    Enemies::Enemy* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Enemies::Enemy* e : enemies) {
        const Engine::Vec3 p = e->object().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < best) best = d, target = e;
    }
    const Player::CharacterDetailsSO* details = run->characterDetails.get();
    const bool mage = details && details->characterClass == Meta::CharacterClass::Mage;
    if (mage) {
        target = MageTarget(enemies, at);
        const Engine::Vec3 p = target->object().position();
        best = std::hypot(p.x - at.x, p.y - at.y);
    }
    const Engine::Vec3 tp = target->object().position();
    const float dx = tp.x - at.x, dy = tp.y - at.y, len = std::max(best, 1e-3f);
    dodgeWait_ -= kFrame;
    skillWait_ -= kFrame;

    // A skill press lasts a few frames: pressed, aimed, let go.
    if (castFrames_ > 0) {
        if (castAim_)
            Stick("rightStick", castAim_->first, castAim_->second);
        else
            Stick("rightStick", dx / len, dy / len);
        if (--castFrames_ == 0) {
            Button(kSkillButtons[castSlot_], false);
            Stick("rightStick", 0.f, 0.f);
        }
        return;
    }
    // Standing where a blow or a pool will land: walk out, the shortest way that keeps the
    // fight; dash out when it lands too soon to walk or no walk gets clear.
    const bool shooter = details && (details->characterClass == Meta::CharacterClass::Ranger ||
                                     details->characterClass == Meta::CharacterClass::Mage);
    if (Threatened(at.x, at.y, kThreatMargin)) {
        Button("buttonSouth", false);
        attackHeld_ = 0.f;
        const std::optional<std::pair<float, float>> out = Escape(at, tp.x, tp.y, shooter ? 4.f : 1.f);
        const bool soon = Threatened(at.x, at.y, kThreatMargin, true);
        if (dodgeWait_ <= 0.f && (soon || !out) && c->playerController->CanDodge()) {
            const std::pair<float, float> way = out ? *out : std::pair{-dy / len, dx / len};
            Stick("leftStick", way.first, way.second);
            Button("leftTrigger", true);
            dodgeWait_ = 0.3f;
            ++dodges_;
            return;
        }
        Button("leftTrigger", false);
        if (out) {
            Stick("leftStick", out->first, out->second);
            ++sidesteps_;
            return;
        }
    }
    Button("leftTrigger", false);

    // A ready skill, on an enemy near enough.
    Player::CharacterSkillManager* book = c->skillManager.get();
    const int mana = c->mana ? c->mana->GetCurrentMp() : 0;
    if (mage) {
        if (skillWait_ <= 0.f && MageCast(enemies, *target, at)) return;
    } else if (book && skillWait_ <= 0.f && best < 6.f) {
        for (int k = 0; k < 4; ++k) {
            const int slot = (skillTurn_ + k) % 4;
            const auto action = static_cast<Player::SkillAction>(slot);
            if (!book->HasSkill(action) || book->IsSkillOnCooldown(action) || book->IsSkillBuffered(action) ||
                book->PhaseCost(action) > mana)
                continue;
            Button("buttonSouth", false);
            StandStill();
            Stick("rightStick", dx / len, dy / len);
            Button(kSkillButtons[slot], true);
            castSlot_ = slot;
            castFrames_ = 3;
            castAim_.reset();
            skillTurn_ = slot + 1;
            skillWait_ = 0.8f;
            ++skillsCast_;
            return;
        }
    }

    // A shooter fights from a few steps off, along a line the walls leave free: from too close
    // its shots start past the enemy or in the wall behind it.
    if (shooter) {
        constexpr float kNear = 2.5f, kFar = 5.5f;
        const bool clear = LineFree(at.x, at.y, tp.x, tp.y);
        if (best < kNear && retreatSeconds_ < 1.5f) {
            if (std::optional<std::pair<float, float>> away = StepAway(enemies)) {
                Button("buttonSouth", false);
                attackHeld_ = 0.f;
                retreatSeconds_ += kFrame;
                Move(away->first, away->second);
                return;
            }
        }
        if (best >= kNear) retreatSeconds_ = 0.f;
        if (best > kFar || !clear) {
            Button("buttonSouth", false);
            attackHeld_ = 0.f;
            WalkTo(tp.x, tp.y);
            return;
        }
    } else if (constexpr float kReach = 1.4f; best > kReach) {
        Button("buttonSouth", false);
        attackHeld_ = 0.f;
        WalkTo(tp.x, tp.y);
        return;
    }
    // In reach: face it with a touch of the stick, then hold the attack; face it again now and then.
    if (attackHeld_ <= 0.f) {
        Button("buttonSouth", false);
        Stick("leftStick", dx / len, dy / len);
        attackHeld_ = kFrame;
        return;
    }
    StandStill();
    Button("buttonSouth", true);
    attackHeld_ += kFrame;
    if (attackHeld_ > 0.75f) attackHeld_ = 0.f;
}

// ---- the Mage --------------------------------------------------------------------------------

namespace {

// Whether any move of the enemy's mends (its allies or itself).
bool Heals(Enemies::Enemy& enemy) {
    const Enemies::EnemyAI* brain = enemy.brain.get();
    if (!brain) return false;
    for (const auto& phase : brain->Phases) {
        if (!phase) continue;
        for (const auto& move : phase->moveSet) {
            if (!move || !move->ability) continue;
            for (const auto& effect : move->ability->GetAbilityEffects())
                if (dynamic_cast<const Enemies::Effects::ApplyAoeHealingEffect*>(effect.get()) ||
                    dynamic_cast<const Enemies::Effects::ApplyHealingEffect*>(effect.get()))
                    return true;
        }
    }
    return false;
}

}  // namespace

// Like a person it turns on a healer it can see from where it stands, its mends undoing what the
// others take: it faces it and aims its skills at it (a bolt still goes to the nearest enemy in
// the cone of the facing). Otherwise the nearest enemy.
Enemies::Enemy* ScriptedPlayer::MageTarget(const std::vector<Enemies::Enemy*>& enemies, Engine::Vec3 at) const {
    constexpr float kHealerReach = 6.f;
    Enemies::Enemy *nearest = nullptr, *healer = nullptr;
    float nearestGap = std::numeric_limits<float>::infinity(), healerGap = nearestGap;
    for (Enemies::Enemy* e : enemies) {
        const Engine::Vec3 p = e->object().position();
        const float gap = std::hypot(p.x - at.x, p.y - at.y);
        if (gap < nearestGap) nearestGap = gap, nearest = e;
        if (gap < healerGap && gap <= kHealerReach && LineFree(at.x, at.y, p.x, p.y) && Heals(*e)) healerGap = gap, healer = e;
    }
    return healer ? healer : nearest;
}

// Its four skills, each where it pays: the well where enemies stand together (it draws them
// closer still), the meteor on the target, the star ring when the target is near enough for
// the ring to roll over it, and the ray along a line the walls leave free (it sweeps across the
// target). False when none is ready, affordable and worth it.
bool ScriptedPlayer::MageCast(const std::vector<Enemies::Enemy*>& enemies, const Enemies::Enemy& target, Engine::Vec3 at) {
    enum Slot { Meteor = 0, Ray = 1, Ring = 2, Well = 3 };
    Player::CharacterSkillManager* book = GameManager::Instance()->GetCharacter()->skillManager.get();
    const Combat::Mana* manaPool = GameManager::Instance()->GetCharacter()->mana.get();
    if (!book) return false;
    const int mana = manaPool ? manaPool->GetCurrentMp() : 0;
    const Engine::Vec3 tp = target.object().position();
    const float dx = tp.x - at.x, dy = tp.y - at.y, gap = std::max(std::hypot(dx, dy), 1e-3f);
    int crowd = 0;
    for (Enemies::Enemy* e : enemies) {
        const Engine::Vec3 p = e->object().position();
        if (std::hypot(p.x - tp.x, p.y - tp.y) < 2.f) ++crowd;
    }
    const std::pair<float, float> way{dx / gap, dy / gap};
    auto ready = [&](Slot slot) {
        const auto action = static_cast<Player::SkillAction>(slot);
        return book->HasSkill(action) && !book->IsSkillOnCooldown(action) && !book->IsSkillBuffered(action) &&
               book->PhaseCost(action) <= mana;
    };
    // A spot skill lands where the stick points, its length the share of the reach, the height
    // foreshortened on the screen.
    auto spot = [&](float reach) {
        float x = dx / reach, y = dy / (0.70710677f * reach);
        const float length = std::hypot(x, y);
        if (length > 1.f) x /= length, y /= length;
        return std::pair{x, y};
    };
    Combat::CombatEntity* combat = GameManager::Instance()->GetCharacter()->combatEntity.get();
    auto cast = [&](Slot slot, std::pair<float, float> aim) {
        Button("buttonSouth", false);
        // A press while a shot's action lasts is not taken: a sidestep ends the action first.
        if (combat && combat->InAction()) {
            Move(-way.second, way.first);
            return true;
        }
        StandStill();
        Stick("rightStick", aim.first, aim.second);
        Button(kSkillButtons[slot], true);
        castSlot_ = slot;
        castFrames_ = 3;
        castAim_ = aim;
        skillWait_ = 0.6f;
        ++skillsCast_;
        return true;
    };
    if (ready(Well) && crowd >= 2 && gap <= 6.f) return cast(Well, spot(6.f));
    if (ready(Meteor) && gap <= 5.f) return cast(Meteor, spot(5.f));
    if (ready(Ring) && gap <= 5.f) return cast(Ring, way);
    if (ready(Ray) && gap <= 6.5f && LineFree(at.x, at.y, tp.x, tp.y)) return cast(Ray, way);
    return false;
}

// ---- threats ---------------------------------------------------------------------------------

namespace {

constexpr float kSwingWindUp = 0.25f, kCastTime = 0.5f;
// A dash is timed to the blow: its short window of no harm then covers the landing.
constexpr std::int64_t kDodgeLead = 6;

}  // namespace

void ScriptedPlayer::SeeThreats() {
    threats_.clear();
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    if (!c) return;
    const Engine::Vec3 at = c->object().position();
    world_->FindObjectsOfType(indicatorsSeen_);
    for (Enemies::Telegraphs::EnemyPooledIndicator* t : indicatorsSeen_) {
        const Engine::Object& o = t->object();
        const Engine::Vec3 p = o.position(), size = o.lossyScale();
        Threat threat{.x = p.x, .y = p.y, .soon = t->FillAmount() > 0.8f};
        if (t->growAlongLength) {
            // Laid along its local up, turned to the shot's way.
            const float angle = (o.localRotationZ() + 90.f) * 0.017453292f;
            threat.ray = true;
            threat.ux = std::cos(angle), threat.uy = std::sin(angle);
            threat.halfWidth = std::fabs(size.x) / 2.f, threat.halfLength = std::fabs(size.y) / 2.f;
        } else {
            // The ground circle is drawn foreshortened; the strike is the full circle.
            threat.radius = std::max(std::fabs(size.x), std::fabs(size.y)) / 2.f;
        }
        threats_.push_back(threat);
    }
    const int playerLayer = Engine::LayerMask::NameToLayer("Player");
    world_->FindObjectsOfType(zonesSeen_);
    for (Combat::DamageZone* zone : zonesSeen_) {
        const Combat::ContactDamageDealer* dealer = zone->dealer();
        if (!dealer || !dealer->isActiveAndEnabled() || !dealer->dealsDamage || !dealer->layerMask.Contains(playerLayer) ||
            zone->object().GetComponent<Combat::BoonZone>())
            continue;
        const auto* circle = zone->object().GetComponent<Engine::CircleCollider>();
        const Engine::Vec3 p = zone->object().position(), size = zone->object().lossyScale();
        threats_.push_back({.x = p.x, .y = p.y, .radius = (circle ? circle->radius() : 0.5f) * std::max(std::fabs(size.x), std::fabs(size.y))});
    }
    std::erase_if(blows_, [&](const Blow& b) { return b.until < frame_; });
    std::erase_if(enemyWatch_, [](const auto& w) { return !w.first; });
    for (Enemies::Enemy* e : LiveEnemies()) {
        const Engine::Vec3 p = e->object().position();
        Combat::CombatEvents* hub = e->combatEvents.get();
        if (hub && std::none_of(enemyWatch_.begin(), enemyWatch_.end(), [&](const auto& w) { return w.first.get() == hub; })) {
            // The start of a blow, as its pose shows it: a melee action swings after its wind-up,
            // a spell strikes its point after its cast.
            enemyWatch_.push_back({hub, hub->OnEnemyAction.Subscribe([this, hub](Enemies::EnemyAction action, Engine::Vec3 target, bool) {
                const int a = static_cast<int>(action);
                const bool swing = a >= 1 && a <= 4, spell = a >= 5 && a <= 17 && (a - 5) % 3 == 0;
                if (!swing && !spell) return;
                if (target == Engine::Vec3{})
                    if (Player::Character* me = GameManager::Instance() ? GameManager::Instance()->GetCharacter() : nullptr) target = me->object().position();
                const auto* player = hub->object().GetComponent<Enemies::EnemyActionPlayer>();
                const float windUp = player ? (swing ? player->meleeWindUp : player->castTime) : swing ? kSwingWindUp : kCastTime;
                const auto lands = frame_ + static_cast<std::int64_t>(windUp / kFrame);
                blows_.push_back({hub, swing, target.x, target.y, lands, lands + static_cast<std::int64_t>(0.1f / kFrame)});
            })});
        }
        const auto* hitbox = e->object().GetComponent<Enemies::Contact::ContactHitbox>();
        if (hitbox && hitbox->armed()) {
            // A charging body: keep well off it while its touch hurts.
            threats_.push_back({.x = p.x, .y = p.y, .radius = 1.6f, .soon = std::hypot(p.x - at.x, p.y - at.y) < 1.2f});
        }
        for (const Blow& b : blows_) {
            if (b.hub != hub) continue;
            if (!b.swing) {
                const auto* caster = e->object().GetComponent<Enemies::EnemyActionPlayer>();
                threats_.push_back({.x = b.x, .y = b.y, .radius = caster ? caster->strikeRadius : 0.8f,
                                    .soon = b.lands - frame_ <= kDodgeLead});
                continue;
            }
            const auto* rig = e->object().GetComponentInChildren<Enemies::EnemyColliders>();
            const float reach = rig ? rig->meleeReach : 0.8f, radius = rig ? rig->meleeRadius : 0.7f;
            const float dx = b.x - p.x, dy = b.y - p.y, length = std::hypot(dx, dy);
            if (length < 1e-3f) continue;
            threats_.push_back({.x = p.x + dx / length * reach, .y = p.y + dy / length * reach, .radius = radius, .soon = b.lands - frame_ <= kDodgeLead});
        }
    }
}

bool ScriptedPlayer::Threatened(float x, float y, float margin, bool soonOnly) const {
    for (const Threat& t : threats_) {
        if (soonOnly && !t.soon) continue;
        const float dx = x - t.x, dy = y - t.y;
        if (t.ray) {
            const float along = dx * t.ux + dy * t.uy, across = -dx * t.uy + dy * t.ux;
            if (std::fabs(along) < t.halfLength + margin && std::fabs(across) < t.halfWidth + margin) return true;
        } else if (dx * dx + dy * dy < (t.radius + margin) * (t.radius + margin)) {
            return true;
        }
    }
    return false;
}

std::optional<std::pair<float, float>> ScriptedPlayer::Escape(Engine::Vec3 at, float towardX, float towardY, float keep) const {
    std::optional<std::pair<float, float>> out;
    float bestScore = std::numeric_limits<float>::infinity();
    // A fight stays in its room: a step out through the doorway as the doors close would leave
    // the player shut out of it.
    const Dungeon::Room* room = GameManager::Instance() ? GameManager::Instance()->GetCurrentRoom() : nullptr;
    const bool fighting = !LiveEnemies().empty();
    auto open = [&](float x, float y) {
        if (fighting && room && room->roomNodeType && !room->roomNodeType->isCorridor && !room->roomNodeType->IsPlacedCorridor() &&
            (x < room->lowerBounds.x + 1.5f || y < room->lowerBounds.y + 1.5f || x > room->upperBounds.x - 0.5f || y > room->upperBounds.y - 0.5f))
            return false;
        // The point and its surroundings on the floor, so the body does not scrape a wall.
        for (float ox : {-0.3f, 0.f, 0.3f})
            for (float oy : {-0.3f, 0.f, 0.3f})
                if (!nav_->Walkable(static_cast<int>(std::floor(x + ox)), static_cast<int>(std::floor(y + oy)))) return false;
        return true;
    };
    for (int k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * 0.39269908f, ux = std::cos(angle), uy = std::sin(angle);
        for (float step : {0.6f, 1.2f, 1.8f, 2.4f}) {
            const float x = at.x + ux * step, y = at.y + uy * step;
            if (!open(x, y) || !LineFree(at.x, at.y, x, y)) break;
            if (Threatened(x, y, kThreatMargin + 0.1f)) continue;
            const float score = step + 0.35f * std::fabs(std::hypot(towardX - x, towardY - y) - keep);
            if (score < bestScore) bestScore = score, out = std::pair{ux, uy};
            break;
        }
    }
    return out;
}

// No wall cell on the straight line between the two points.
bool ScriptedPlayer::LineFree(float x0, float y0, float x1, float y1) const {
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length / 0.25f));
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!nav_->Walkable(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t))))
            return false;
    }
    return true;
}

// Of eight directions, the one whose next two steps are on the floor and leave the player
// farthest from its nearest enemy; none when every way is walled.
std::optional<std::pair<float, float>> ScriptedPlayer::StepAway(const std::vector<Enemies::Enemy*>& enemies) const {
    const Engine::Vec3 at = GameManager::Instance()->GetCharacter()->object().position();
    std::optional<std::pair<float, float>> out;
    float bestGap = -1.f;
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.7853982f, dx = std::cos(angle), dy = std::sin(angle);
        bool open = true;
        for (float reach : {1.f, 2.f})
            open = open && nav_->Walkable(static_cast<int>(std::floor(at.x + dx * reach)), static_cast<int>(std::floor(at.y + dy * reach)));
        if (!open) continue;
        float gap = std::numeric_limits<float>::infinity();
        for (Enemies::Enemy* e : enemies) {
            const Engine::Vec3 p = e->object().position();
            gap = std::min(gap, std::hypot(p.x - (at.x + dx * 2.f), p.y - (at.y + dy * 2.f)));
        }
        if (gap > bestGap) bestGap = gap, out = std::pair{dx, dy};
    }
    return out;
}

// The cell to walk to: the middle of the nearest room not yet cleared (the boss room once its
// stage opened).
std::optional<std::pair<int, int>> ScriptedPlayer::NextRoomCell() {
    GameManager* run = GameManager::Instance();
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    Player::Character* c = run->GetCharacter();
    const Engine::Vec3 at = c->object().position();
    const bool bossOpen = run->gameState == GameState::BossStage || run->gameState == GameState::EngagingBoss;
    const Dungeon::Room* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        const Dungeon::RoomNodeType* type = room->roomNodeType;
        if (!type || type->isEntrance || type->IsPlacedCorridor() || type->isCorridor || room->isClearedOfEnemies) continue;
        if (type->isBossRoom != bossOpen) continue;
        const float mx = (room->lowerBounds.x + room->upperBounds.x) / 2.f, my = (room->lowerBounds.y + room->upperBounds.y) / 2.f;
        const float d = std::hypot(mx - at.x, my - at.y);
        if (d < bestDistance) bestDistance = d, best = room;
    }
    if (!best && bossOpen) return std::nullopt;
    if (!best) return std::nullopt;
    // The walkable cell nearest the room's middle.
    const int mx = (best->lowerBounds.x + best->upperBounds.x) / 2, my = (best->lowerBounds.y + best->upperBounds.y) / 2;
    for (int r = 0; r < 16; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((std::abs(dx) == r || std::abs(dy) == r) && nav_->Walkable(mx + dx, my + dy)) return std::pair{mx + dx, my + dy};
    return std::pair{mx, my};
}

void ScriptedPlayer::WatchAttacks() {
    GameManager* run = GameManager::Instance();
    Player::Character* c = run ? run->GetCharacter() : nullptr;
    Combat::CombatEvents* hub = c ? c->combatEvents.get() : nullptr;
    if (hub == watchedHub_) return;
    watchedHub_ = hub;
    attackWatch_ = hub ? hub->OnAutoAttack.Subscribe([this](int, Engine::Vec3, float, bool) { ++attacks_; }) : Engine::Connection{};
    if (hub && std::getenv("DUSKREACH_PLAY_DAMAGE"))
        damageWatch_ = hub->OnTakeDamage.Subscribe([this](float, int hp, const Combat::DamageResult& r) {
            std::string key = "?";
            if (Combat::EntityStats* caster = r.caster.get()) {
                if (auto* e = caster->object().GetComponent<Enemies::Enemy>()) {
                    key = e->EnemyDetails ? e->EnemyDetails->enemyName : "enemy";
                    if (e->brain && e->brain->SelectedAbility) key += "/" + e->brain->SelectedAbility->abilityName;
                    key += std::string("/") + StateName(*e);
                } else key = caster->object().name();
            }
            key += std::string(" t") + Combat::ToString(r.damageType) + (r.contactDamage ? " contact" : "") + (r.ranged ? " ranged" : "");
            GameManager* run = GameManager::Instance();
            Player::Character* me = run ? run->GetCharacter() : nullptr;
            const Engine::Vec3 at = me ? me->object().position() : Engine::Vec3{};
            float gap = -1.f;
            if (Combat::EntityStats* caster = r.caster.get()) gap = std::hypot(caster->object().position().x - at.x, caster->object().position().y - at.y);
            std::string pending;
            for (const Blow& b : blows_) pending += " b" + std::to_string(b.lands - frame_) + (b.swing ? "s" : "c");
            key += pending;
            std::printf("  hit f%lld floor%d %-60s %4d hp->%d gap %.2f seen %d dodges %d steps %d wait %.2f can %d\n", static_cast<long long>(frame_), run ? run->currentDungeonFloor : -1, key.c_str(), r.damageAmount, hp,
                        gap, Threatened(at.x, at.y, 0.f) ? 1 : 0, dodges_, sidesteps_, dodgeWait_, me && me->playerController->CanDodge() ? 1 : 0);
        });
}

// ---- progress --------------------------------------------------------------------------------

void ScriptedPlayer::WatchProgress() {
    GameManager* run = GameManager::Instance();
    Fnv sig;
    sig.Add(run ? run->currentDungeonFloor : -1);
    sig.Add(run ? static_cast<int>(run->gameState) : -1);
    sig.Add(roomsEntered_);
    sig.Add(enemiesKilled_);
    const std::vector<Enemies::Enemy*> enemies = LiveEnemies();
    sig.Add(enemies.size());
    int hp = 0;
    for (Enemies::Enemy* e : enemies) hp += e->health->GetCurrentHp();
    sig.Add(hp);
    // A message on screen is the game's own wait.
    if (run && run->MessageOn()) sig.Add(frame_);
    bool moved = false;
    if (pathDistance_ + 1.f < bestDistance_) {
        bestDistance_ = pathDistance_;
        moved = true;
    }
    if (sig.h != lastSignature_) {
        lastSignature_ = sig.h;
        bestDistance_ = pathDistance_;
        moved = true;
    }
    if (moved) {
        quietSeconds_ = 0.f;
        return;
    }
    quietSeconds_ += kFrame;
    if (quietSeconds_ < def_.stuckSeconds || !stuckReport_.empty()) return;
    std::ostringstream out;
    out << "nothing moved on for " << def_.stuckSeconds << " s: floor " << (run ? run->GetCurrentFloor() : 0)
        << ", state " << (run ? static_cast<int>(run->gameState) : -1) << ", room '" << lastRoom_ << "', "
        << enemies.size() << " enemies";
    for (Enemies::Enemy* e : enemies) {
        const Engine::Vec3 p = e->object().position();
        out << " [" << StateName(*e) << " hp " << e->health->GetCurrentHp() << " at " << p.x << "," << p.y
            << (nav_->Walkable(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) ? "" : ", off the floor") << "]";
    }
    if (Player::Character* c = run ? run->GetCharacter() : nullptr) {
        const Engine::Vec3 p = c->object().position();
        if (c->health && c->health->IsDead())
            out << (reviveAsked_ ? "; the player is down and its \"Revive\" press took nothing up" : "; the player is down and no \"Revive\" is shown");
        out << "; player at " << p.x << "," << p.y << " (" << pathDistance_ << " to go)";
        out << " goal " << nav_->goalX << "," << nav_->goalY << (nav_->Walkable(nav_->goalX, nav_->goalY) ? "" : " off the floor")
            << (std::isfinite(nav_->Distance(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)))) ? "" : ", player off the field");
        for (const Threat& t : threats_)
            out << " {" << (t.ray ? "ray" : "circle") << " at " << t.x << "," << t.y << " r " << (t.ray ? t.halfLength : t.radius) << "}";
    }
    stuckReport_ = out.str();
    // DUSKREACH_PLAY_TRACE=1: the rooms and the walkable cells as the player read them, top row first.
    if (std::getenv("DUSKREACH_PLAY_TRACE")) {
        if (const Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance())
            for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
                const Dungeon::InstantiatedRoom* placed = room->instantiatedRoom.get();
                std::printf("room %s %d,%d..%d,%d placed %d grid %dx%d at %.1f,%.1f\n", id.c_str(), room->lowerBounds.x, room->lowerBounds.y, room->upperBounds.x,
                            room->upperBounds.y, placed ? 1 : 0, placed ? placed->aStarRoomMovementPenalty.width() : 0,
                            placed ? placed->aStarRoomMovementPenalty.height() : 0, placed ? placed->object().position().x : 0.f,
                            placed ? placed->object().position().y : 0.f);
            }
        const Player::Character* c = run ? run->GetCharacter() : nullptr;
        const int px = c ? static_cast<int>(std::floor(c->object().position().x)) : 0, py = c ? static_cast<int>(std::floor(c->object().position().y)) : 0;
        for (int y = nav_->minY + nav_->height - 1; y >= nav_->minY; --y) {
            std::string row;
            for (int x = nav_->minX; x < nav_->minX + nav_->width; ++x)
                row += x == px && y == py ? 'P' : x == nav_->goalX && y == nav_->goalY ? 'G' : !nav_->Walkable(x, y) ? ' ' : std::isfinite(nav_->Distance(x, y)) ? '.' : 'x';
            std::printf("%4d %s\n", y, row.c_str());
        }
    }
}

// ---- the state hash --------------------------------------------------------------------------

namespace {

template <class Sink>
void VisitPlayState(Sink&& sink) {
    GameManager* run = GameManager::Instance();
    sink("floor", run ? run->currentDungeonFloor : -1);
    sink("state", run ? static_cast<int>(run->gameState) : -1);
    Engine::RandomGenerator random = Engine::Random::Generator(), shared = Engine::SharedRandom::Generator();
    sink("random", static_cast<std::int64_t>(random.NextUInt()));
    sink("shared", static_cast<std::int64_t>(shared.NextUInt()));
    if (Player::Character* c = run ? run->GetCharacter() : nullptr) {
        const Engine::Vec3 p = c->object().position();
        sink("player.x", p.x);
        sink("player.y", p.y);
        sink("player.hp", c->health ? c->health->GetCurrentHp() : -1);
        sink("player.mp", c->mana ? c->mana->GetCurrentMp() : -1);
    }
    int i = 0;
    for (Enemies::Enemy* e : LiveEnemies()) {
        const std::string key = "enemy" + std::to_string(i++);
        const Engine::Vec3 p = e->object().position();
        sink(key + ".x", p.x);
        sink(key + ".y", p.y);
        sink(key + ".hp", e->health->GetCurrentHp());
        sink(key + ".state", std::string(StateName(*e)));
    }
}

}  // namespace

std::uint64_t PlayStateHash(Engine::World&) {
    Fnv h;
    VisitPlayState([&](const std::string& key, const auto& value) {
        h.Add(key);
        h.Add(value);
    });
    return h.h;
}

std::uint64_t FloorLayoutHash() {
    Fnv h;
    const Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    if (!builder) return 0;
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        h.Add(room->id);
        h.Add(room->templateID);
        h.Add(room->lowerBounds.x), h.Add(room->lowerBounds.y), h.Add(room->upperBounds.x), h.Add(room->upperBounds.y);
        h.Add(room->enemySelection.size());
        for (const auto& kind : room->enemySelection) h.Add(static_cast<const void*>(kind.get()) != nullptr);
    }
    return h.h;
}

std::string PlayStateText(Engine::World&) {
    std::ostringstream out;
    out << std::hexfloat;
    VisitPlayState([&](const std::string& key, const auto& value) { out << key << '=' << value << ' '; });
    return out.str();
}

}  // namespace Duskreach::Testing
