#pragma once
// The glyph record of the account: per class the points assigned (Item1) and available (Item2),
// every node's level by node guid, and per class the glyph experience.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"
#include "foundation/shared/character_class.h"

#include <string>

namespace Duskreach::Glyphs {

struct GlyphPoints {
    int Item1 = 0;  // assigned
    int Item2 = 0;  // available
    bool operator==(const GlyphPoints&) const = default;
};
DUSKREACH_WRITTEN_RECORD(GlyphPoints, Item1, Item2)

struct SerializedGlyphsData {
    Engine::OrderedMap<Meta::CharacterClass, GlyphPoints> glyphPointsData;
    Engine::OrderedMap<std::string, int> glyphNodesPointsDistribution;
    Engine::OrderedMap<Meta::CharacterClass, float> glyphExp;
};
DUSKREACH_RECORD(SerializedGlyphsData, glyphPointsData, glyphNodesPointsDistribution, glyphExp)

}  // namespace Duskreach::Glyphs
