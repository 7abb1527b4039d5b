/*
 * Raises a node's level and announces it, and reads its designer data with limits that keep the
 * level tests meaningful.
 */
#include "glyphs/glyph_node_so.h"

#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_factory.h"

#include <algorithm>

namespace Duskreach::Glyphs {

void GlyphNodeSO::AssignPoint() {
    // Raised before the announcement, so listeners that read the node see the new level.
    GlyphLevel = std::min(GlyphLevel + 1, glyphLevels);
    Foundation::GameStaticEvents::InvokeGlyphPointAssignedEvent(this);
}

void from_json(const Engine::Json& json, GlyphNodeSO& node) {
    node.nodeGuid = json.value("nodeGuid", std::string());
    node.nodeIcon = json.value("nodeIcon", std::string());
    node.glyphName = json.value("glyphName", std::string());
    node.glyphPathKey = json.value("glyphPathKey", std::string());
    node.glyphNameKey = json.value("glyphNameKey", std::string());
    node.glyphGrade = json.value("glyphGrade", std::string());
    // At least 1: with a maximum of 0 the node could never take a point, and an unlock level of 0
    // would count as unlocked without any.
    node.glyphLevels = std::max(1, json.value("glyphLevels", 1));
    node.unlockedLevel = std::max(1, json.value("unlockedLevel", 1));
    node.nodeIndex = json.value("nodeIndex", 0);
    // glyphName must already be read, as it is passed along here.
    if (auto it = json.find("glyphEffect"); it != json.end() && it->is_object())
        node.glyphEffect = Effects::ReadGlyphEffect(*it, node.glyphName);
    node.GlyphLevel = 0;
}

}  // namespace Duskreach::Glyphs
