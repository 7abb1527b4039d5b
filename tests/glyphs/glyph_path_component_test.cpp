// The glyph component on the character: the unlocked nodes arrive one frame after it starts,
// and again when the glyph tree screen closes, replacing what the first application made.
#include "glyphs/glyph_path_component.h"

#include "../player/player_rig.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/hud_category.h"
#include "glyph_test_tree.h"
#include "glyphs/effects/glyph_dodge_effect.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs {
namespace {

// Follows unlocked nodes from the manager onto the character. Points are written straight into the
// nodes, the component is added with an anchor, and frames are stepped until the effects arrive.
// The stat node shows up as an event on the hub and the dodge node as a component under the
// anchor, so a second application can be told from a doubled one. The listener is connected before
// the component is added, so an early application would be seen.
TEST(GlyphPathComponentTest, UnlockedNodesArriveAfterStartAndAgainWhenTheTreeScreenCloses) {
    Testing::PlayerRig rig;
    GlyphPathsManager::account = {};
    GlyphPathsManager& manager = GlyphPathsManager::Instance();
    auto stat = Testing::GlyphNode("stat", 3, 0, Testing::StatIncrease(Combat::Stats::DEF, 2.f));
    auto dodge = Testing::GlyphNode("dodge", 1, 1, std::make_shared<Effects::GlyphDodgeEffect>());
    auto locked = Testing::GlyphNode("locked", 3, 0, Testing::StatIncrease(Combat::Stats::ATK, 50.f));
    // Keeps the node out although it is given a point below; its 50 ATK would be easy to spot.
    locked->unlockedLevel = 2;
    auto path = Testing::GlyphPath(Meta::CharacterClass::Warrior, GlyphPathType::PathOfValor,
                                   {Testing::GlyphLayer(0, 1, {stat}), Testing::GlyphLayer(1, 1, {dodge}), Testing::GlyphLayer(2, 1, {locked})});
    manager.UseDesignerData({.glyphPointsCeiling = 1, .glyphLevels = {100.f}, .glyphPaths = {path}});
    manager.SetCurrentClass(Meta::CharacterClass::Warrior);
    // Set after the tree is handed over and without TryAssignPoint, so the single point of level 1
    // does not limit the setup.
    stat->GlyphLevel = 2;
    dodge->GlyphLevel = 1;
    locked->GlyphLevel = 1;

    std::vector<std::pair<Combat::Stats, float>> added;
    Engine::Connection listening =
        rig.hub().OnPermanentStatAdded.Subscribe([&](Combat::Stats s, float v) { added.emplace_back(s, v); });
    Engine::Object& anchor = rig.world.CreateObject("GlyphEffects", rig.object);
    // The anchor is set before the first frame runs, because the application puts its effect
    // objects under it.
    rig.object->AddComponent<GlyphPathComponent>().glyphEffectsAnchor = &anchor;
    rig.Frames(1);
    EXPECT_TRUE(added.empty()) << "not before the frame after the start";
    rig.Frames(2);
    ASSERT_EQ(added.size(), 1u) << "the locked node stays out";
    // Two points at 2 DEF each.
    EXPECT_FLOAT_EQ(added[0].second, 4.f);
    EXPECT_EQ(anchor.GetComponentsInChildren<Effects::GlyphDodgeComponent>().size(), 1u);

    Foundation::GameStaticEvents::InvokeHideHUD(UI::HudCategory::Inventory);
    rig.Frames(3);
    EXPECT_EQ(added.size(), 1u) << "another screen closing applies nothing";
    Foundation::GameStaticEvents::InvokeHideHUD(UI::HudCategory::Glyph);
    rig.Frames(3);
    // The stat is announced a second time, which proves that closing the glyph screen ran the
    // whole application again.
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(anchor.GetComponentsInChildren<Effects::GlyphDodgeComponent>().size(), 1u) << "replaced, not doubled";
    // The totals are rebuilt by each application and not added up: 4 after two runs, not 8. The
    // locked node has no share in them, although it holds a point.
    EXPECT_FLOAT_EQ(manager.GetGlyphStat(Combat::Stats::DEF), 4.f);
    EXPECT_FLOAT_EQ(manager.GetGlyphStat(Combat::Stats::ATK), 0.f);
}

}  // namespace
}  // namespace Duskreach::Glyphs
