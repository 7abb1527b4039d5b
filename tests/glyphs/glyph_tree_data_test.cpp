// The shipped glyph data: every class has a tree over the six paths, every node carries an
// effect the reader knows, the ids are unique, and the level table fits its ceiling.
#include "glyphs/glyph_tree_data.h"

#include "engine/core/world.h"
#include "glyphs/effects/glyph_effect_factory.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeinfo>

namespace Duskreach::Glyphs {
namespace {

TEST(GlyphTreeDataTest, EveryClassHasAWholeTreeOfKnownEffects) {
    Engine::World world;
    // The capture has to exist before the load, or messages logged while reading would be missed.
    Testing::LogCapture log;
    const GlyphTreeData data = LoadGlyphTreeData();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << "the data reads without errors";
    ASSERT_GE(data.glyphPointsCeiling, 1);
    // The table may hold more levels than the ceiling but not fewer: a ceiling of 3 needs at least
    // 3 entries.
    ASSERT_GE(static_cast<int>(data.glyphLevels.size()), data.glyphPointsCeiling);
    // Strictly rising, so equal neighbours such as 100, 100 fail too.
    for (std::size_t i = 1; i < data.glyphLevels.size(); ++i) EXPECT_LT(data.glyphLevels[i - 1], data.glyphLevels[i]) << i;

    std::map<Meta::CharacterClass, std::set<GlyphPathType>> paths;
    std::set<std::string> guids;
    std::set<std::string> kinds;
    for (const auto& path : data.glyphPaths) {
        // The index operator makes the class's set on first sight, which lets paths.size() count
        // the classes further down.
        EXPECT_TRUE(paths[path->characterClass].insert(path->glyphPathType).second) << "a path kind twice in one class";
        for (std::size_t layer = 0; layer < path->glyphLayers.size(); ++layer) {
            EXPECT_EQ(path->glyphLayers[layer]->LayerIndex(), static_cast<int>(layer));
            for (const auto& node : path->glyphLayers[layer]->glyphNodes) {
                // One set spans all classes, so a guid repeated in another class's tree fails as
                // well.
                EXPECT_TRUE(guids.insert(node->nodeGuid).second) << node->nodeGuid;
                // An assertion that stops the test, because the next line dereferences the effect.
                ASSERT_NE(node->glyphEffect, nullptr) << node->glyphName;
                kinds.insert(typeid(*node->glyphEffect).name());
            }
        }
    }
    EXPECT_EQ(paths.size(), 6u);
    for (const auto& [characterClass, types] : paths) EXPECT_EQ(types.size(), 6u) << Engine::EnumName(characterClass);
    // Counts are compared, not names, so this holds only while each listed kind has a class of its
    // own.
    EXPECT_EQ(kinds.size(), Effects::GlyphEffectKinds().size()) << "every effect kind is used somewhere";
}

}  // namespace
}  // namespace Duskreach::Glyphs
