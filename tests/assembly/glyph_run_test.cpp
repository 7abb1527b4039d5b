// Glyph nodes unlocked in the account's record reach the character of the next run, and a
// finished run's experience reaches the class.
#include "assembly/game_manager.h"
#include "combat/entity_stats.h"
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

float RunAttack(Testing::RunFixture& game) {
    game.Frames(3);
    Player::Character* hero = game.run().GetCharacter();
    return hero ? hero->entityStats->StatValue(Combat::Stats::ATK) : -1.f;
}

Glyphs::GlyphPathSO* WarriorPath(Glyphs::GlyphPathType type) {
    for (Glyphs::GlyphPathSO* path : GlyphPathsManager::Instance().CurrentPaths())
        if (path->glyphPathType == type) return path;
    return nullptr;
}

TEST(GlyphRunTest, NodesAssignedInTheTownRecordReachTheNextRunsCharacter) {
    float baseline = 0.f;
    {
        Testing::RunFixture plain(3, true);
        plain.EnterTitle();
        plain.EnterRun();
        baseline = RunAttack(plain);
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
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(glyphs.TryAssignPoint(*valor, *attack));
    ASSERT_TRUE(glyphs.TryAssignPoint(*valor, *relentless));
    Engine::SaveSystem::Save();

    game.Restart();
    game.EnterTitle();
    game.EnterRun();
    EXPECT_FLOAT_EQ(RunAttack(game), baseline + 9.f);
    Player::Character* hero = game.run().GetCharacter();
    ASSERT_NE(hero, nullptr);
    const auto effects = hero->object().GetComponentsInChildren<Glyphs::Effects::GlyphBasicAttacksComponent>();
    ASSERT_EQ(effects.size(), 1u) << "applied once, one frame after the character started";
    EXPECT_EQ(effects[0]->object().parent()->name(), "GlyphEffects");
    EXPECT_FLOAT_EQ(GlyphPathsManager::Instance().GetGlyphStat(Combat::Stats::ATK), 9.f);
}

TEST(GlyphRunTest, AFinishedRunsResultsGiveTheClassItsGlyphExperience) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun();
    const float before = GlyphPathsManager::Instance().GetGlyphExp();
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(120.f);
    EXPECT_FLOAT_EQ(GlyphPathsManager::Instance().GetGlyphExp(), before + 120.f);
    EXPECT_EQ(GlyphPathsManager::Instance().GetGlyphLevel(), 2);
}

}  // namespace
}  // namespace Duskreach::Foundation
