// The glyph record over arbitrary text, loaded on top of a small tree with points in it. Nothing
// may crash; a refused record changes nothing; a read record writes text that reads back the
// same; and no node leaves the levels its definition allows.
#include "fuzz/fuzz_target.h"

#include "engine/core/world.h"
#include "glyphs/glyph_paths_manager.h"

#include <memory>

namespace Duskreach::Fuzz {
namespace {

// On a node glyphLevels is a single whole number, the highest level it may reach; in the tree data
// the same name is a list of thresholds.
std::shared_ptr<Glyphs::GlyphNodeSO> Node(const char* guid, int maxLevel) {
    auto node = std::make_shared<Glyphs::GlyphNodeSO>();
    node->nodeGuid = guid;
    node->glyphLevels = maxLevel;
    return node;
}

Glyphs::GlyphTreeData Tree() {
    auto layer0 = std::make_shared<Glyphs::GlyphLayerSO>();
    layer0->glyphNodes = {Node("n-0", 3), Node("n-1", 3)};
    layer0->pointsToUnlock = 2;
    auto layer1 = std::make_shared<Glyphs::GlyphLayerSO>();
    layer1->layerIndex = 1;
    layer1->glyphNodes = {Node("n-2", 1)};
    auto path = std::make_shared<Glyphs::GlyphPathSO>();
    // The nodes' own limits add up to 3 + 3 + 1 = 7, above the ceiling of 3 points, so a record
    // can ask for too many points while each node stays within its levels.
    path->characterClass = Meta::CharacterClass::Mage;
    path->glyphLayers = {layer0, layer1};
    return {.glyphPointsCeiling = 3, .glyphLevels = {100.f, 250.f, 450.f}, .glyphPaths = {path}};
}

void Check(Glyphs::GlyphPathsManager& manager) {
    for (const auto& [guid, node] : manager._allNodes) {
        DUSKREACH_FUZZ_CHECK(node->GlyphLevel >= 0 && node->GlyphLevel <= node->glyphLevels, "a node left its levels");
        // The fallback of -1 can't equal a level that has just passed the check for at least 0, so
        // a node without an entry in the record fails too.
        DUSKREACH_FUZZ_CHECK(manager._allNodesAllocation.Get(guid, -1) == node->GlyphLevel, "the record and the node disagree");
    }
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    Engine::World world;
    Glyphs::GlyphPathsManager& manager = Glyphs::GlyphPathsManager::Instance();
    manager.UseDesignerData(Fuzz::Tree());
    manager.SetCurrentClass(Meta::CharacterClass::Mage);
    manager._characterGlyphExp[Meta::CharacterClass::Mage] = 0.f;
    // 120 lies between the first two thresholds, 100 and 250.
    manager.AddGlyphExp(120.f);
    Glyphs::GlyphPathSO& path = *manager.glyphPaths[0];
    manager.TryAssignPoint(path, *path.glyphLayers[0]->glyphNodes[0]);
    // Taken after the point is assigned, so that a refused load which dropped it would show as a
    // difference.
    const std::string before = manager.OnSave();

    manager.OnLoad(std::string(Fuzz::Text(data, size)));
    // Runs before the loadFailed branch, so the level rules are checked after a refused load as
    // well.
    Fuzz::Check(manager);
    if (manager.loadFailed) {
        DUSKREACH_FUZZ_CHECK(manager.OnSave() == before, "a refused record changed the glyphs");
        return 0;
    }
    // The comparison starts from the manager's own text, not from the input, which may hold the
    // same record written differently.
    const std::string first = manager.OnSave();
    manager.OnLoad(first);
    DUSKREACH_FUZZ_CHECK(!manager.loadFailed, "a written record does not read back");
    DUSKREACH_FUZZ_CHECK(manager.OnSave() == first, "a record changes each time it is written");
    Fuzz::Check(manager);
    return 0;
}
