/*
 * Plays the whole game loop through the screen and the keys: into the town, through a tower run,
 * back out, and round the town's errands. Steps read the drawn buttons and text to see what is
 * open, choose by label, and report false when something they need does not appear. Each tower
 * player's inputs and frames are kept in towers_, and Record joins them with the key log, so that
 * Replay can repeat the sessions frame by frame. EnterTown comes before PlayRun or VisitTown,
 * since both start from the town. Record has to read a session before the game restarts.
 */
#include "support/loop_player.h"

#include "support/screen_reader.h"
#include "support/scripted_player.h"
#include "support/title_fixture.h"

#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "combat/entity_stats.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_state.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/stats.h"
#include "glyphs/glyph_paths_manager.h"
#include "items/gear_equip.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/inventory_unit.h"
#include "player/character.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace Duskreach::Testing {

using Foundation::GameManager;
using Foundation::GameState;

namespace {

bool Shown(Engine::World& world, std::string_view label) { return FindVisibleButton(world, label).has_value(); }

bool Trace() { return std::getenv("DUSKREACH_LOOP_TRACE") != nullptr; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A gear piece as its tooltip shows it: rarity, level, then the primary stat's value.
struct GearRating {
    int rarity = -1, level = -1;
    float primary = 0.f;
    // Compared in order, so rarity outweighs level: a Rare (2) at level 30 is below an Epic (3) at
    // level 1, and the primary value only breaks ties.
    bool operator<(const GearRating& o) const { return std::tie(rarity, level, primary) < std::tie(o.rarity, o.level, o.primary); }
};

// The shown tooltip, read by its "LV n" line: the rarity above it, the primary value two below.
GearRating RateShown(Engine::World& world) {
    static constexpr const char* kRarities[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary", "Supreme"};
    const std::vector<std::string> lines = Lines(ScreenText(world));
    const std::string lv = "LV ";
    GearRating out;
    // The bounds keep the line above and the two below in range. With no "LV " line, rarity and
    // level stay -1, which WearBetterGear takes as not gear.
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        if (lines[i].rfind(lv, 0) != 0) continue;
        out.level = std::atoi(lines[i].c_str() + lv.size());
        for (int r = 0; r < static_cast<int>(std::size(kRarities)); ++r)
            if (lines[i - 1] == Engine::Localization::GetString("Table_Rarity", kRarities[r])) out.rarity = r;
        out.primary = std::strtof(lines[i + 2].c_str(), nullptr);
        break;
    }
    return out;
}

// The number after "Available: " on the glyph tree; -1 when it is not drawn.
int AvailableShown(Engine::World& world) {
    const std::string text = ScreenText(world);
    const std::size_t at = text.find("Available: ");
    // 11 is the length of "Available: ", so "Available: 3" gives 3. The -1 keeps a missing text
    // apart from 0 points.
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 11);
}

constexpr const char* kSlots[] = {"Weapon", "Armor", "Circlet", "Necklace", "Belt", "Ring", "Bracer"};

// The worn slots as the inventory screen draws them, in a fixed order: "Weapon: Iron sword",
// "Ring: -".
std::vector<std::string> WornSlots(Engine::World& world) {
    const std::vector<SeenButton> shown = VisibleButtons(world);
    std::vector<std::string> out;
    for (const char* slot : kSlots) {
        const std::string prefix = Engine::Localization::GetString("Table_Rarity", slot) + ": ";
        for (const SeenButton& b : shown)
            if (b.label.rfind(prefix, 0) == 0) out.push_back(b.label);
    }
    return out;
}

std::string SlotOf(const std::string& wornLabel) { return wornLabel.substr(0, wornLabel.find(": ")); }

// A piece's kind, the last word of its name ("ring", "blade"): one kind goes on one slot.
std::string KindOf(const std::string& piece) { return piece.substr(piece.rfind(' ') + 1); }

// The pieces the open inventory tab draws: every shown button that is not one of the screen's
// own (its commands, tabs, pager and worn slots) nor the town's.
std::vector<std::string> PiecesShown(Engine::World& world) {
    static const char* kScreen[] = {"Equip", "Unequip", "ToBag", "GearToBag", "ToWarehouse", "Reorder", "Delete", "Sort", "Close", "Bag", "GearStorage", "Warehouse", "Quests", "DailyQuests"};
    std::vector<std::string> own = {"<", ">", "*"};
    for (const char* key : kScreen) own.push_back(Engine::Localization::GetString("UI_Strings", key));
    std::vector<std::string> out;
    for (const SeenButton& b : VisibleButtons(world)) {
        // Worn slots are told by their ": ". Pieces with the same label are listed once, since the
        // label is all that tells them apart here.
        if (b.label.empty() || b.label.find(": ") != std::string::npos) continue;
        if (std::find(own.begin(), own.end(), b.label) != own.end()) continue;
        if (std::find(out.begin(), out.end(), b.label) == out.end()) out.push_back(b.label);
    }
    return out;
}

}  // namespace

LoopPlayer::LoopPlayer(TitleFixture& game, LoopPlayerDef def) : game_(game), def_(def) {}
LoopPlayer::~LoopPlayer() = default;

// Steps the game until the label shows, then chooses it; false means either that the time ran out
// or that the choice failed.
bool LoopPlayer::ChooseWhenShown(const std::string& label, float seconds) {
    if (!game_.StepUntil([&] { return Shown(game_.world(), label); }, seconds)) return false;
    return game_.Choose(label);
}

bool LoopPlayer::EnterTown() {
    game_.Start();
    if (!game_.StepUntil([&] { return game_.title() && game_.title()->buttonsShown(); })) return false;
    game_.Tap("enter");
    if (!game_.StepUntil([&] { return game_.activeScene() == "TownScene"; })) return false;
    game_.Frames(10);
    game_.SkipTourOffer();
    game_.Frames(20);
    return true;
}

LoopRun LoopPlayer::PlayRun() {
    LoopRun out;
    Engine::World& world = game_.world();
    // Made before the floor is built: it reads the floor as it is laid out.
    auto player = std::make_unique<ScriptedPlayer>(world);
    // Frame numbers are kept because Replay makes and drops its player on these same frames.
    const std::int64_t made = world.clock().frameCount;
    // Called once on each way out. The inputs are copied before the reset, which destroys the
    // player that holds them.
    auto letGo = [&] {
        towers_.push_back({made, world.clock().frameCount, player->inputs()});
        player.reset();  // its pad and keys are let go
    };
    const auto started = std::chrono::steady_clock::now();
    game_.ClearEvents();  // the floor's start is counted from here
    if (!game_.EnterTowerFromTown()) {
        out.end = "the captain's first floor was not reached: " + ScreenText(world);
        letGo();
        return out;
    }
    game_.Frames(5);
    GameManager* run = GameManager::Instance();
    if (Player::Character* hero = run ? run->GetCharacter() : nullptr) {
        out.attack = hero->entityStats->StatValue(Combat::Stats::ATK);
        out.health = hero->entityStats->StatValue(Combat::Stats::HP);
        out.defense = hero->entityStats->StatValue(Combat::Stats::DEF);
    }
    for (const Items::Inventory* inventory : Items::InventoriesManager::Instance().Inventories())
        if (Items::IsEquipmentInventory(inventory->inventoryName())) out.gearWorn += inventory->IsEmpty() ? 0 : 1;

    // Down with no revive left: the window offers only its way out.
    auto outOfRevives = [&] { return Shown(world, "Give up") && !Shown(world, "Revive"); };
    // Waits for the last floor to be completed, not just reached: with maxFloors 3, floor 3 must
    // be at LevelCompleted. A maxFloors of 0 sets no cap. It reads run unchecked, so callers test
    // run first.
    auto capped = [&] {
        return def_.maxFloors > 0 && run->GetCurrentFloor() >= def_.maxFloors && run->gameState == GameState::LevelCompleted;
    };
    bool over = false;
    player->PlayUntil([&] {
        // Looked up afresh at each check, and a missing manager just means play on. Floor and
        // level keep the highest value seen.
        run = GameManager::Instance();
        if (!run) return false;
        out.floorReached = std::max(out.floorReached, run->GetCurrentFloor());
        if (const Player::Character* hero = run->GetCharacter()) out.level = std::max(out.level, hero->entityStats->GetLevel());
        over = run->HasRunEnded() || run->gameState == GameState::GameWon || capped() || outOfRevives();
        return over;
    }, def_.maxRunSeconds);
    // A win and the cap also set over, so both are tested before it; what is left of over counts
    // as a fall.
    if (run && run->gameState == GameState::GameWon)
        out.end = "won";
    else if (run && capped())
        out.end = "quit at the cap";
    else if (over)
        out.end = "fell";
    else if (player->stuck())
        out.end = player->stuckReport();
    else
        out.end = "out of time";
    // The player lets go of its pad and keys before LeaveRun drives the menus.
    letGo();
    if (Trace()) std::printf("run: floor %d, %s, %lld frames, %.1f s\n", out.floorReached, out.end.c_str(), static_cast<long long>(world.clock().frameCount - made), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    out.inTown = LeaveRun(out);
    return out;
}

// Picks the way out by what is shown and by run.end: the "Give up" window, straight on after a
// fall or a win, or the pause menu for a cap, a stuck player or a time-out.
bool LoopPlayer::LeaveRun(LoopRun& run) {
    Engine::World& world = game_.world();
    if (Shown(world, "Give up")) {
        if (!game_.Choose("Give up")) return false;
        // The result is ignored: if no confirmation comes, the steps below decide whether the run
        // was left.
        ChooseWhenShown("Yes", 1.f);
    } else if (run.end != "fell" && run.end != "won") {
        // Out through the pause menu; Escape is refused while the floor's message shows.
        bool menu = false;
        // Each try steps 30 frames, taps Escape and gives the menu 0.3 s, so a refused key is
        // simply tried again.
        for (int tries = 0; tries < 20 && !menu; ++tries) {
            game_.Frames(30);
            game_.Tap("escape");
            menu = game_.StepUntil([&] { return Shown(world, "Quit run"); }, 0.3f);
        }
        if (!menu || !game_.Choose("Quit run") || !ChooseWhenShown("Yes", 2.f)) return false;
    }
    for (const char* step : {"Continue", "Skip", "Return to town"})
        if (!ChooseWhenShown(step, 30.f)) {
            if (Trace()) std::printf("no %s:\n%s\n", step, ScreenText(world).c_str());
            return false;
        }
    if (!game_.StepUntil([&] { return game_.activeScene() == "TownScene"; })) return false;
    game_.Frames(30);
    game_.SkipTourOffer();
    return true;
}

// Steps a fixed 150 frames for the journey; true says that the porter was reached and the key
// tapped.
bool LoopPlayer::BackToSquare(const char* porter) {
    if (!game_.WalkTo(porter, "To the town square")) return false;
    game_.Tap("e");
    game_.Frames(150);
    return true;
}

bool LoopPlayer::SpendGlyphPoints(TownVisit& visit) {
    Engine::World& world = game_.world();
    if (!game_.WalkToCharacter("GlyphMaster", "Glyph master", "Porter_Town_Glyphs", "To the glyph master")) return false;
    game_.Tap("e");
    if (!ChooseWhenShown("Glyph tree", 5.f)) return false;
    game_.StepUntil([&] { return AvailableShown(world) >= 0; }, 3.f);
    game_.Frames(30);
    game_.SkipTourOffer();  // the tree's first opening offers its tour
    int left = AvailableShown(world);
    // Each node as the focus reaches it: opened with Enter and given a point while it takes one.
    for (int tries = 0; left > 0 && tries < 60; ++tries) {
        game_.Tap("enter");
        game_.Frames(2);
        if (Shown(world, "Assign") && game_.Choose("Assign")) {
            const int now = AvailableShown(world);
            if (now < left) visit.glyphPointsSpent += left - now;
            if (now < left) continue;
            left = now;
        }
        game_.Tap("escape");  // the node's panel
        game_.Frames(2);
        game_.Tap("tab");
        left = AvailableShown(world);
    }
    game_.Tap("escape");
    game_.Frames(30);
    return BackToSquare("Porter_Glyphs_Town");
}

bool LoopPlayer::WearBetterGear(TownVisit& visit) {
    Engine::World& world = game_.world();
    if (!game_.WalkToCharacter("WarehouseManager", "Warehouse keeper", "Porter_Town_Warehouse", "To the warehouse")) return false;
    game_.Tap("e");
    const std::string close = Engine::Localization::GetString("UI_Strings", "Close");
    if (!game_.StepUntil([&] { return Shown(world, close); }, 3.f)) return false;
    // The worn pieces, as their tooltips rate them.
    std::map<std::string, GearRating> worn;
    // A label ending in ": -" is an empty slot and gets no rating, so a piece that goes there has
    // nothing to beat.
    for (const std::string& slot : WornSlots(world))
        if (!slot.ends_with(": -") && game_.Choose(slot)) worn[SlotOf(slot)] = RateShown(world);
    // The bag is open first; then the gear storage. The focus goes once round the screen, each
    // piece picked on the way shows its tooltip; one better than what its slot wears goes on,
    // and the round starts again on the changed bag.
    const std::string equip = Engine::Localization::GetString("UI_Strings", "Equip");
    for (const char* tab : {"", "GearStorage"}) {
        if (*tab && !game_.Choose(Engine::Localization::GetString("UI_Strings", tab))) continue;
        // A round ends at the first change, because the list of pieces is then out of date; a
        // round without change finishes the tab. 16 rounds are the limit.
        for (int round = 0; round < 16; ++round) {
            const std::vector<std::string> pieces = PiecesShown(world);
            bool changed = false;
            // One stop more than there are buttons, so the focus gets right round wherever it
            // started.
            const int stops = static_cast<int>(VisibleButtons(world).size()) + 1;
            for (int stop = 0; stop < stops && !changed; ++stop) {
                game_.Tap("tab");
                const std::string piece = game_.Focused();
                if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) continue;
                game_.Tap("enter");
                const GearRating rating = RateShown(world);
                if (rating.level < 0) continue;  // not gear
                const auto known = kindSlot_.find(KindOf(piece));
                // A kind whose slot is known is skipped unless it beats the worn piece, and an
                // equal rating does not. A kind not met before is tried on to learn its slot.
                if (known != kindSlot_.end() && worn.contains(known->second) && !(worn[known->second] < rating)) continue;
                const std::vector<std::string> before = WornSlots(world);
                if (!game_.Choose(equip)) continue;
                const std::vector<std::string> after = WornSlots(world);
                std::string slot, old;
                // The slot is found by comparing labels before and after: "Ring: -" turning into
                // "Ring: Iron ring" gives slot "Ring" and old "-". This relies on the fixed order
                // of WornSlots.
                for (std::size_t i = 0; i < after.size() && i < before.size(); ++i)
                    if (after[i] != before[i]) slot = SlotOf(after[i]), old = before[i].substr(before[i].find(": ") + 2);
                if (slot.empty()) continue;
                // Learned before the ratings are compared, so a piece that turns out worse is not
                // tried on again next round. kindSlot_ is a member and carries over to later
                // visits.
                kindSlot_[KindOf(piece)] = slot;
                changed = true;
                if (old != "-" && worn.contains(slot) && !(worn[slot] < rating)) {
                    // Tried on and worse than what was worn: the old piece goes back on.
                    if (game_.Choose(old)) game_.Choose(equip);
                } else {
                    worn[slot] = rating;
                    ++visit.gearEquipped;
                    if (Trace()) std::printf("wore %s (%s)\n", piece.c_str(), slot.c_str());
                }
            }
            if (!changed) break;
        }
    }
    game_.Tap("escape");
    game_.Frames(30);
    return BackToSquare("Porter_Warehouse_Town");
}

// Goes through the Herald's pages, then the quests. True means that the Herald's screen was open,
// not that there was anything to claim; visit.claims tells that.
bool LoopPlayer::ClaimRewards(TownVisit& visit) {
    Engine::World& world = game_.world();
    const std::string claim = Engine::Localization::GetString("UI_Strings", "Claim");
    // Every claim shown on the page, each closing the reward's message after it.
    auto claimPage = [&] {
        for (int i = 0; i < 10 && Shown(world, claim) && game_.Choose(claim); ++i) {
            ++visit.claims;
            game_.Frames(10);
            game_.Tap("escape");  // the reward's message
            game_.Frames(5);
        }
    };
    if (!game_.WalkToCharacter("Achievements", "Herald", "", "")) return false;
    game_.Tap("e");
    if (!game_.StepUntil([&] { return Shown(world, ">"); }, 3.f)) return false;
    // Page by page to the last: the pager's count reads "page / pages".
    for (int page = 0; page < 30; ++page) {
        claimPage();
        const std::string text = ScreenText(world);
        if (const std::size_t at = text.find(" / "); at != std::string::npos) {
            // Goes back to the start of the line: for "2 / 5" it compares 2 with 5 and turns the
            // page, while "5 / 5" stops. With no line break before it, rfind gives npos, and npos
            // + 1 is 0.
            const std::size_t from = text.rfind('\n', at) + 1;
            if (std::atoi(text.c_str() + from) >= std::atoi(text.c_str() + at + 3)) break;
        }
        if (!game_.Choose(">")) break;
    }
    game_.Tap("escape");
    game_.Frames(30);
    // The quests behind the town's "Quests" button.
    const std::string quests = Engine::Localization::GetString("UI_Strings", "Quests");
    if (game_.Choose(quests)) {
        game_.Frames(10);
        claimPage();
        game_.Tap("escape");
        game_.Frames(30);
    }
    return true;
}

TownVisit LoopPlayer::VisitTown() {
    TownVisit visit;
    // The errand runs as the argument, before the body of step, so the time since t is the
    // errand's own. A failed errand leaves its name and the screen's text in problems, and the
    // next one is still tried.
    auto step = [&, t = std::chrono::steady_clock::now()](const char* what, bool done) mutable {
        if (!done) visit.problems.push_back(std::string(what) + ":\n" + ScreenText(game_.world()));
        const auto now = std::chrono::steady_clock::now();
        if (Trace()) std::printf("town %s: %.1f s\n", what, std::chrono::duration<double>(now - t).count());
        t = now;
    };
    step("glyph points", SpendGlyphPoints(visit));
    step("gear", WearBetterGear(visit));
    step("claims", ClaimRewards(visit));
    return visit;
}

bool LoopPlayer::Restart(const std::function<void()>& onStart) {
    // Record reads the current session's key log and clock, so it comes before the game restarts.
    // Its result already includes done_, so the assignment appends one session.
    done_ = Record();
    towers_.clear();
    game_.Restart();
    if (onStart) onStart();
    return EnterTown();
}

LoopRecord LoopPlayer::Record() const {
    LoopRecord out = done_;
    LoopSession now;
    now.keys = game_.keyLog();
    now.towers = towers_;
    now.lastFrame = const_cast<TitleFixture&>(game_).world().clock().frameCount;
    out.push_back(std::move(now));
    return out;
}

void LoopPlayer::Replay(TitleFixture& game, const LoopRecord& record, const std::function<void()>& onStart,
                        const std::function<void()>& onEnd) {
    for (std::size_t s = 0; s < record.size(); ++s) {
        // The first session plays on the game as it was handed over, so onStart is called only
        // from the second on.
        if (s > 0) {
            game.Restart();
            if (onStart) onStart();
        }
        const LoopSession& session = record[s];
        game.Start();
        Engine::World& world = game.world();
        std::size_t key = 0, tower = 0;
        std::unique_ptr<ScriptedPlayer> player;
        while (world.clock().frameCount < session.lastFrame) {
            const std::int64_t frame = world.clock().frameCount;
            // In the order they came: a player let go, a player made, then the frame's keys.
            if (player && session.towers[tower].gone == frame) {
                player.reset();
                ++tower;
            }
            if (!player && tower < session.towers.size() && session.towers[tower].made == frame)
                player = std::make_unique<ScriptedPlayer>(world, ScriptedPlayerDef{.replay = session.towers[tower].inputs});
            // With <= a key whose frame was stepped over is given late; with == it would never
            // match and would hold back the keys after it.
            for (; key < session.keys.entries.size() && session.keys.entries[key].frame <= frame; ++key) game.GiveKey(session.keys.entries[key]);
            // Either branch has to move the clock on, or the loop would not end.
            if (player)
                player->Step();
            else
                game.Frames(1);
        }
        // The loop ends on lastFrame without handling it, so a player let go on that very frame is
        // dropped here, before onEnd.
        if (player && session.towers[tower].gone == world.clock().frameCount) player.reset();
        if (onEnd) onEnd();
    }
}

namespace {

template <class Sink>
void VisitLoopState(TitleFixture& game, Sink&& sink) {
    sink("scene", game.activeScene());
    sink("play", std::to_string(PlayStateHash(game.world())));
    // What is missing is left out rather than written as zero, so its absence shows in the result.
    if (const Engine::Object* p = game.world().Find("Player")) {
        sink("town.x", std::to_string(p->position().x));
        sink("town.y", std::to_string(p->position().y));
    }
    if (Glyphs::GlyphPathsManager* glyphs = Glyphs::GlyphPathsManager::TryInstance())
        sink("glyphs", std::to_string(glyphs->AvailableGlyphPoints()));
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return;
    int n = 0;
    for (const Items::Inventory* inventory : inventories->Inventories()) {
        std::string items;
        // The slot number is part of the text, so a moved item counts as a change: "0:Iron
        // swordx1," differs from "3:Iron swordx1,".
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (const auto* unit = dynamic_cast<const Items::InventoryUnit*>(inventory->Peek(i)))
                items += std::to_string(i) + ":" + unit->DisplayName() + "x" + std::to_string(inventory->Peek(i)->Quantity) + ",";
        sink("inventory" + std::to_string(n++), items);
    }
}

}  // namespace

std::uint64_t LoopStateHash(TitleFixture& game) {
    std::uint64_t h = 1469598103934665603ull;
    VisitLoopState(game, [&](const std::string& key, const std::string& value) {
        // Order counts, as each byte is mixed into the product so far. The cast keeps bytes above
        // 127 from turning negative where char is signed, which would flip the high bits of h.
        for (char c : key + "=" + value + ";") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    });
    return h;
}

// For reading the difference when two hashes disagree: one pair a line, in the order the hash
// takes them.
std::string LoopStateText(TitleFixture& game) {
    std::ostringstream out;
    VisitLoopState(game, [&](const std::string& key, const std::string& value) { out << key << '=' << value << '\n'; });
    return out.str();
}

}  // namespace Duskreach::Testing
