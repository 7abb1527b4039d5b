#pragma once
// One node of a glyph path: its designer data and its current level, which lives on the
// definition for the whole process and is shared by the manager and the glyph screens.
#include "engine/save/json.h"

#include <memory>
#include <string>

namespace Duskreach::Glyphs {

namespace Effects {
class GlyphEffectSO;
}

class GlyphNodeSO {
public:
    std::string nodeGuid;
    std::string nodeIcon;
    std::string glyphName;
    std::string glyphPathKey;
    std::string glyphNameKey;
    std::string glyphGrade;
    int glyphLevels = 1;
    int unlockedLevel = 1;
    std::shared_ptr<const Effects::GlyphEffectSO> glyphEffect;
    int nodeIndex = 0;

    // Run-time only; never read from or written to the designer data.
    int GlyphLevel = 0;

    bool IsUnlocked() const { return GlyphLevel >= unlockedLevel; }
    // One level up to the maximum, then the announcement, also when the level stayed: callers
    // test CanAssignPoint first.
    void AssignPoint();
    void ResetPoints() { GlyphLevel = 0; }
    bool CanAssignPoint() const { return GlyphLevel < glyphLevels; }
    int RequiredToUnlock() const { return unlockedLevel; }
    int GetLevels() const { return glyphLevels; }
    int GetNodeIndex() const { return nodeIndex; }
};

// A blank guid stays blank here; the data loader names such a node after its place.
void from_json(const Engine::Json& json, GlyphNodeSO& node);

}  // namespace Duskreach::Glyphs
