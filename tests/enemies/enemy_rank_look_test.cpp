/*
 * Checks how a tier maps to a rank and how that rank is drawn on a pooled body. The first test
 * calls RankOf alone. The second spawns one body, then switches it off and dresses it again for
 * three tiers, reading the ring, its shade and the outline after each. The tier is written to the
 * fixture's details before dressing, so a reading shows what the latest dressing left.
 */
#include "enemies/enemy_rank_look.h"

#include "engine/render/sprite_renderer.h"
#include "enemy_fixture.h"

namespace Duskreach::Enemies {
namespace {

using Testing::EnemyFixture;

// Rec. 601 luma: the weights sum to 1, so with channels from 0 to 1 black gives 0, white gives 1
// and the 0.3 and 0.6 limits below read on that scale.
float Lightness(Engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(EnemyRankTest, TheBossTierIsTheBossAndTheMiddleTiersTheElites) {
    const std::pair<EnemyTier, EnemyRank> cases[] = {
        {EnemyTier::Tier0, EnemyRank::Boss},   {EnemyTier::Tier1, EnemyRank::Elite},  {EnemyTier::Tier2, EnemyRank::Elite},
        {EnemyTier::Tier3, EnemyRank::Elite},  {EnemyTier::Tier4, EnemyRank::Common}, {EnemyTier::Tier5, EnemyRank::Common},
    };
    for (const auto& [tier, rank] : cases) EXPECT_EQ(RankOf(tier), rank) << static_cast<int>(tier);
}

using EnemyRankLookTest = EnemyFixture;

// A pooled body comes back as other kinds: each spawn shows its own rank, and nothing of the last.
TEST_F(EnemyRankLookTest, ASpawnShowsItsRanksRingAndOutlineAndARecycledBodyLosesThem) {
    Enemy& enemy = Spawn();
    auto* look = enemy.object().GetComponent<EnemyRankLook>();
    ASSERT_NE(look, nullptr) << "every body carries the rank look";
    const Engine::SpriteRenderer& figure = *enemy.object().GetComponent<Engine::SpriteRenderer>();
    EXPECT_FALSE(look->ring->activeSelf()) << "a common enemy has no ring";
    EXPECT_LT(Lightness(figure.sprite().outlineColor), 0.3f);

    Engine::Color bossRing{};
    // The order matters: the boss pass stores the ring colour that the elite pass is compared
    // with, and ending on a common tier shows a marked body losing its marks.
    for (EnemyTier tier : {EnemyTier::Tier0, EnemyTier::Tier2, EnemyTier::Tier5}) {
        details->enemyTier = tier;
        enemy.object().SetActive(false);
        PhaseList phases;
        phases.push_back(MakePhase({MakeMove(MakeAbility())}));
        Dress(enemy, std::move(phases));
        const bool marked = tier != EnemyTier::Tier5;
        EXPECT_EQ(look->ring->activeSelf(), marked) << static_cast<int>(tier);
        EXPECT_EQ(look->ringShade->activeSelf(), marked);
        if (!marked) {
            EXPECT_LT(Lightness(figure.sprite().outlineColor), 0.3f) << "the rank's outline went with it";
            continue;
        }
        const Engine::Sprite& ring = look->ring->GetComponent<Engine::SpriteRenderer>()->sprite();
        EXPECT_GT(ring.size.x, figure.sprite().size.x) << "the ring lies round the feet";
        EXPECT_GT(Lightness(figure.sprite().outlineColor), 0.6f) << "a light outline against the dark walls";
        if (tier == EnemyTier::Tier0) bossRing = ring.color;
        else EXPECT_NE(ring.color, bossRing) << "an elite's ring is not a boss's";
    }
}

}  // namespace
}  // namespace Duskreach::Enemies
