#include "enemies/effects/apply_summoning_effect.h"

#include "enemies/effects/enemy_summoner.h"
#include "enemies/effects/spawn_totem_effect.h"
#include "effect_fixture.h"
#include "support/log_capture.h"

#include <cmath>

namespace Duskreach::Testing {
namespace {

using Enemies::Effects::ApplySummoningEffect;
using Enemies::Effects::EnemySummoner;
using Enemies::Effects::SpawnTotemEffect;

// The spawner as the summons see it: every kind may appear, loading takes a frame.
class RecordingSummoner : public EnemySummoner {
public:
    int alive = 0;
    std::vector<std::pair<std::string, float>> summoned;
    std::function<float()> now;
    std::vector<std::string> DrawKinds(const std::vector<std::string>& kinds, int count) override {
        std::vector<std::string> drawn;
        if (kinds.empty()) return drawn;
        // Kinds are handed out in turn, not at random, so one kind with a count of 3 is drawn
        // three times and the result is repeatable.
        for (int i = 0; i < count; ++i) drawn.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
        return drawn;
    }
    // The single frame of waiting makes the loading step visible in the recorded times: the first
    // summon comes one frame after the start.
    Engine::Routine LoadKinds(std::vector<std::string>) override { co_await Engine::NextFrame(); }
    int AliveEnemies() const override { return alive; }
    Engine::Vec3 SuitablePosition(Engine::Vec3 centre, float) const override { return centre; }
    void Summon(const std::string& kind, Engine::Vec3) override {
        summoned.emplace_back(kind, now());
        // Each summon raises the number that AliveEnemies returns, which lets the effect run into
        // its limit during a test.
        ++alive;
    }
};

class SummoningTest : public EffectFixture {
public:
    RecordingSummoner summoner;
    SummoningTest() {
        summoner.now = [this] { return Now(); };
        EnemySummoner::SetCurrent(&summoner);
    }
    // The registered pointer leads to a member of this fixture, so it must be cleared before that
    // member is destroyed.
    ~SummoningTest() override { EnemySummoner::SetCurrent(nullptr); }
    ApplySummoningEffect summon = [] {
        ApplySummoningEffect s;
        s.enemyCount = 3;
        s.summonableEntities = {"Enemies/Kinds/Imp"};
        s.spawnDelay = 0.5f;
        return s;
    }();
};

TEST_F(SummoningTest, SummonsOneAfterAnotherOnceTheAssetsAreLoaded) {
    Enemies::Enemy& enemy = Spawn();
    int reports = 0;
    Mark();
    summon.StartEffect(Data(enemy), [&] { ++reports; });
    // Completion is reported at the start, before anything has been summoned.
    EXPECT_EQ(reports, 1);
    Seconds(1.5f);
    ASSERT_EQ(summoner.summoned.size(), 3u);
    const float first = summoner.summoned[0].second;
    EXPECT_NEAR(first, kFrame, kFrame * 0.5f);
    EXPECT_NEAR(summoner.summoned[1].second - first, 0.5f, kFrame * 1.5f);
    EXPECT_NEAR(summoner.summoned[2].second - first, 1.0f, kFrame * 1.5f);
}

TEST_F(SummoningTest, StopsForGoodOnceSeventyFiveStand) {
    Enemies::Enemy& enemy = Spawn();
    // With 74 alive, the first summon brings the count to 75 and the other two are dropped. The 2
    // s wait is long enough for all three at 0.5 s apart.
    summoner.alive = 74;
    summon.StartEffect(Data(enemy), {});
    Seconds(2.f);
    EXPECT_EQ(summoner.summoned.size(), 1u);
}

TEST_F(SummoningTest, ASummonerThatDiesStopsAtOnce) {
    Enemies::Enemy& enemy = Spawn();
    summon.StartEffect(Data(enemy), {});
    // By 0.25 s the first summon has happened and the second is still about a quarter of a second
    // away, so the death falls between them.
    Seconds(0.25f);
    enemy.object().GetComponent<Combat::Health>()->KillEntity();
    Seconds(1.5f);
    EXPECT_EQ(summoner.summoned.size(), 1u);
}

class TotemTest : public EffectFixture {
public:
    std::vector<Engine::Vec3> raised;
    TotemTest() {
        SpawnTotemEffect::SetRaiser([this](Enemies::BossAI&, Engine::Vec3 p, const SpawnTotemEffect&) {
            raised.push_back(p);
            return true;
        });
    }
    // The callback captures this fixture and must not stay registered after it is gone.
    ~TotemTest() override { SpawnTotemEffect::SetRaiser({}); }
};

TEST_F(TotemTest, RaisesAnEvenRingAroundTheBossAndCountsIt) {
    Enemies::Enemy& boss = SpawnBoss({MakePhase({MakeMove(MakeAbility())})}, {1.f, 2.f, 0.f});
    SpawnTotemEffect totems;
    totems.totemNumber = 3;
    totems.spawnDistance = 4.f;
    totems.shouldSpawnOnPreferredTile = false;
    totems.StartEffect(Data(boss), {});
    ASSERT_EQ(raised.size(), 3u);
    const float angles[] = {0.f, 120.f, 240.f};
    for (std::size_t i = 0; i < 3; ++i) {
        // Three totems stand 120 degrees apart on a true circle about the boss at (1, 2), without
        // vertical flattening. The second one lands at about (-1, 5.46).
        const float rad = angles[i] * 3.14159265f / 180.f;
        EXPECT_NEAR(raised[i].x, 1.f + 4.f * std::cos(rad), 1e-4f) << i;
        EXPECT_NEAR(raised[i].y, 2.f + 4.f * std::sin(rad), 1e-4f) << i;
    }
    EXPECT_EQ(boss.object().GetComponent<Enemies::BossAI>()->totemCount, 3);
    totems.totemNumber = 0;
    totems.StartEffect(Data(boss), {});
    // The count is replaced on each run, not added to, so a run with no totems brings it from 3
    // back to 0.
    EXPECT_EQ(boss.object().GetComponent<Enemies::BossAI>()->totemCount, 0);
}

TEST_F(TotemTest, AnOrdinaryEnemyRaisesNoTotem) {
    Enemies::Enemy& enemy = Spawn();
    LogCapture log;
    SpawnTotemEffect totems;
    int reports = 0;
    totems.StartEffect(Data(enemy), [&] { ++reports; });
    EXPECT_TRUE(raised.empty());
    // The log text is matched literally, so rewording the message in the effect breaks this test.
    // Completion is still reported on this path.
    EXPECT_TRUE(log.Contains("SpawnTotemEffect: StartEffect: User is not an Enemy"));
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace Duskreach::Testing
