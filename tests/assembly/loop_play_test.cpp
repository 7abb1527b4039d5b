// The whole game as a person plays it: a new warrior account climbs the tower three times, and
// between the runs walks the town to the glyph master, the warehouse keeper and the herald,
// using their screens with the keyboard alone. What the town gave carries into the next run.
#include "engine/core/random.h"
#include "support/loop_player.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

using Testing::LoopPlayer;
using Testing::LoopRecord;
using Testing::LoopRun;
using Testing::LoopStateHash;
using Testing::LoopStateText;
using Testing::TitleFixture;
using Testing::TownVisit;

constexpr std::uint32_t kSeed = 2;
constexpr int kRuns = 3;

// Every process starts its random sources the same way, one seed per process.
void Seed(int process) {
    const std::uint32_t seed = kSeed + 100u * static_cast<std::uint32_t>(process);
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);
}

struct Moment {
    std::uint64_t hash = 0;
    std::string text;
};

struct Played {
    std::vector<LoopRun> runs;
    std::vector<TownVisit> visits;
    // The account after each process (one per run when restarting, else one).
    std::vector<Moment> ends;
    LoopRecord record;
};

// Three runs with the town after each; with restart, the game is quit and started again on its
// save after each visit to the town.
Played PlayLoop(bool restart, Testing::LoopPlayerDef def = {}) {
    Played out;
    Seed(0);
    TitleFixture game;
    LoopPlayer loop(game, def);
    EXPECT_TRUE(loop.EnterTown()) << Testing::ScreenText(game.world());
    int process = 0;
    for (int r = 0; r < kRuns; ++r) {
        out.runs.push_back(loop.PlayRun());
        const LoopRun& run = out.runs.back();
        std::printf("run %d: floor %d, %s, level %d; attack %.1f, health %.1f, defence %.1f, %d pieces worn\n", r + 1, run.floorReached,
                    run.end.substr(0, 200).c_str(), run.level, run.attack, run.health, run.defense, run.gearWorn);
        if (!run.inTown) {
            ADD_FAILURE() << "run " << r + 1 << " did not come back to the town: " << run.end;
            break;
        }
        out.visits.push_back(loop.VisitTown());
        const TownVisit& visit = out.visits.back();
        std::printf("  town: %d glyph points spent, %d pieces put on, %d rewards claimed\n", visit.glyphPointsSpent, visit.gearEquipped, visit.claims);
        for (const std::string& problem : visit.problems) ADD_FAILURE() << "town visit " << r + 1 << ": " << problem;
        if (restart && r + 1 < kRuns) {
            out.ends.push_back({LoopStateHash(game), LoopStateText(game)});
            EXPECT_TRUE(loop.Restart([&] { Seed(++process); })) << Testing::ScreenText(game.world());
        }
    }
    out.ends.push_back({LoopStateHash(game), LoopStateText(game)});
    out.record = loop.Record();
    return out;
}

std::vector<Moment> Replay(const LoopRecord& record) {
    std::vector<Moment> ends;
    Seed(0);
    TitleFixture game;
    int process = 0;
    LoopPlayer::Replay(game, record, [&] { Seed(++process); }, [&] { ends.push_back({LoopStateHash(game), LoopStateText(game)}); });
    return ends;
}

void ExpectSameEnds(const std::vector<Moment>& replayed, const std::vector<Moment>& played) {
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(replayed[i].hash, played[i].hash) << "after process " << i + 1 << "\nreplayed:\n" << replayed[i].text << "\nplayed:\n" << played[i].text;
}

// The third run's character is stronger than the first's, by its stats and the gear it wears,
// and climbs at least as high; the town gave it glyph points and gear on the way.
TEST(LoopPlayTest, ThreeRunsWithTheTownBetweenMakeTheThirdCharacterStronger) {
    const Played played = PlayLoop(false);
    ASSERT_EQ(played.runs.size(), static_cast<std::size_t>(kRuns));
    const LoopRun& first = played.runs.front();
    const LoopRun& third = played.runs.back();
    EXPECT_GT(first.floorReached, 0);
    EXPECT_GE(third.floorReached, first.floorReached);
    EXPECT_GT(third.attack, first.attack);
    EXPECT_GT(third.health, first.health);
    EXPECT_GE(third.defense, first.defense);
    EXPECT_GT(third.gearWorn, first.gearWorn);
    int glyphs = 0, equipped = 0;
    for (const TownVisit& visit : played.visits) glyphs += visit.glyphPointsSpent, equipped += visit.gearEquipped;
    EXPECT_GT(glyphs, 0);
    EXPECT_GT(equipped, 0);
    EXPECT_GT(played.visits.front().claims, 0) << "the first climb earned the herald's rewards";
}

// The loop's recorded inputs replay to the same account and world. Short climbs, quit from the
// pause menu after the second floor, keep the replays quick.
TEST(LoopPlayTest, TheRecordedLoopReplaysToOneWorld) {
    const Played played = PlayLoop(false, {.maxFloors = 2});
    ASSERT_EQ(played.runs.size(), static_cast<std::size_t>(kRuns));
    ExpectSameEnds(Replay(played.record), played.ends);
}

// Quit and started again after each visit to the town: the recorded inputs, process by process,
// replay to the same account and world after every run.
TEST(LoopPlayTest, TheLoopQuitAndRestartedBetweenRunsReplaysToOneWorld) {
    const Played played = PlayLoop(true, {.maxFloors = 2});
    ASSERT_EQ(played.runs.size(), static_cast<std::size_t>(kRuns));
    ASSERT_EQ(played.record.size(), static_cast<std::size_t>(kRuns));
    EXPECT_GE(played.runs.back().floorReached, played.runs.front().floorReached);
    EXPECT_GT(played.runs.back().gearWorn, played.runs.front().gearWorn) << "the worn gear was saved across the restarts";
    ExpectSameEnds(Replay(played.record), played.ends);
}

}  // namespace
}  // namespace Duskreach::Foundation
