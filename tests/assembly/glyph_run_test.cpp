// Glyph nodes unlocked in the account's record reach the character of the next run, and a
// finished run's experience reaches the class.
#include "assembly/game_manager.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_basic_attacks_effect.h"
#include "glyphs/glyph_paths_manager.h"
#include "player/character.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Glyphs::GlyphPathsManager;

// The -1 defaults mark a run without a character. They cannot pass for a result: if both runs
// lacked one, the attack check would compare -1 with -1 + 9 = 8 and fail.
struct Hero {
    float attack = -1.f;
    int hitPoints = -1, maxHitPoints = -1;
};

// Steps three frames first, because glyph effects are applied a frame after the character starts.
// The figures are returned as plain values, so they stay usable after the fixture is gone.
Hero RunHero(Testing::RunFixture& game) {
    game.Frames(3);
    Player::Character* hero = game.run().GetCharacter();
    if (!hero) return {};
    return {hero->entityStats->StatValue(Combat::Stats::ATK), hero->health->GetCurrentHp(), hero->health->GetMaxHP()};
}

// Searches the paths of the class that is current, whichever that is, so the caller checks for the
// Warrior first. Gives null when no path has the type.
Glyphs::GlyphPathSO* WarriorPath(Glyphs::GlyphPathType type) {
    for (Glyphs::GlyphPathSO* path : GlyphPathsManager::Instance().CurrentPaths())
        if (path->glyphPathType == type) return path;
    return nullptr;
}

TEST(GlyphRunTest, NodesAssignedInTheTownRecordReachTheNextRunsCharacter) {
    Hero baseline;
    {
        // The block ends this game before the next fixture is built, so the two never exist side
        // by side and only the numbers in baseline remain.
        Testing::RunFixture plain(3, true);
        plain.EnterTitle();
        plain.EnterRun();
        baseline = RunHero(plain);
    }
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    GlyphPathsManager& glyphs = GlyphPathsManager::Instance();
    ASSERT_EQ(glyphs._currentCharacterClass, Meta::CharacterClass::Warrior);
    glyphs.AddGlyphExp(1000.f);
    ASSERT_GE(glyphs.AvailableGlyphPoints(), 4);
    Glyphs::GlyphPathSO* valor = WarriorPath(Glyphs::GlyphPathType::PathOfValor);
    ASSERT_NE(valor, nullptr);
    // The attack node to its maximum of 3 (3 attack a level), which opens the layer of the basic-attack node.
    Glyphs::GlyphNodeSO* attack = valor->glyphLayers.at(0)->GetNodeByIndex(0);
    Glyphs::GlyphNodeSO* relentless = valor->glyphLayers.at(1)->GetNodeByIndex(0);
    // Each call buys one level, and each must succeed: the node in the second layer can be bought
    // only after these three.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(glyphs.TryAssignPoint(*valor, *attack));
    ASSERT_TRUE(glyphs.TryAssignPoint(*valor, *relentless));
    // 20 hit points a level on the resilience path.
    Glyphs::GlyphPathSO* resilience = WarriorPath(Glyphs::GlyphPathType::PathOfResilience);
    ASSERT_NE(resilience, nullptr);
    Glyphs::GlyphNodeSO* vitality = resilience->glyphLayers.at(0)->GetNodeByIndex(0);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(glyphs.TryAssignPoint(*resilience, *vitality));
    // The points travel to the next run through the stored record, so they have to be saved before
    // the restart.
    Engine::SaveSystem::Save();

    // From here on the manager is fetched anew, and the reference and node pointers taken earlier
    // are left alone.
    game.Restart();
    game.EnterTitle();
    game.EnterRun();
    const Hero glyphed = RunHero(game);
    // Three levels of 3 attack make 9, and two levels of 20 hit points make 40, each on top of the
    // run without glyphs.
    EXPECT_FLOAT_EQ(glyphed.attack, baseline.attack + 9.f);
    EXPECT_EQ(glyphed.maxHitPoints, baseline.maxHitPoints + 40);
    EXPECT_EQ(glyphed.hitPoints, glyphed.maxHitPoints) << "a fresh run starts at full health";
    Player::Character* hero = game.run().GetCharacter();
    ASSERT_NE(hero, nullptr);
    const auto effects = hero->object().GetComponentsInChildren<Glyphs::Effects::GlyphBasicAttacksComponent>();
    ASSERT_EQ(effects.size(), 1u) << "applied once, one frame after the character started";
    EXPECT_EQ(effects[0]->object().parent()->name(), "GlyphEffects");
    // This is the glyphs' share alone, 9, and not the character's whole attack.
    EXPECT_FLOAT_EQ(GlyphPathsManager::Instance().GetGlyphStat(Combat::Stats::ATK), 9.f);
}

TEST(GlyphRunTest, TheResultsScreenDrainsAFinishedRunsPointsIntoTheClass) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun();
    const float before = GlyphPathsManager::Instance().GetGlyphExp();
    // Sent while the results are still hidden. These points must not turn up later either: the
    // final check expects before + 120, not before + 240.
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(120.f);
    game.Frames(5);
    EXPECT_FLOAT_EQ(GlyphPathsManager::Instance().GetGlyphExp(), before) << "only the shown results take the points";

    Engine::Object* results = game.run().gearResultsCanvas.get();
    ASSERT_NE(results, nullptr);
    results->SetActive(true);
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(120.f);
    // The points drain over several frames, so the test waits for them. The margin of 0.01 allows
    // for rounding in the float sums, and the near check that follows also catches an overshoot.
    EXPECT_TRUE(game.StepUntil([&] { return GlyphPathsManager::Instance().GetGlyphExp() >= before + 120.f - 0.01f; }, 12.f));
    EXPECT_NEAR(GlyphPathsManager::Instance().GetGlyphExp(), before + 120.f, 0.01f);
    EXPECT_EQ(GlyphPathsManager::Instance().GetGlyphLevel(), 2);
}

}  // namespace
}  // namespace Duskreach::Foundation
