#pragma once
// The account's glyphs: every class's glyph paths, experience, level and points, the rules by
// which points are assigned and refunded, the glyph stat totals of the current class, and the
// application of its unlocked node effects to the character. One for the whole process; it
// takes part in saving under the player id followed by "_GlyphPathsManager".
#include "engine/core/connection.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"
#include "foundation/shared/character_class.h"
#include "foundation/shared/stats.h"
#include "glyphs/glyph_path_so.h"
#include "glyphs/serialized_glyphs_data.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Glyphs {

// The designer side: the ceiling, the cumulative thresholds (entry i is the experience of level
// i + 2, strictly increasing, at least ceiling entries) and every path of every class.
struct GlyphTreeData {
    int glyphPointsCeiling = 1;
    std::vector<float> glyphLevels;
    std::vector<std::shared_ptr<GlyphPathSO>> glyphPaths;
};

// What the manager asks of the account, which sits above it; the scene set-up connects it.
struct GlyphAccountLink {
    std::function<std::string()> playerId;
    std::function<std::vector<Meta::CharacterClass>()> unlockedClasses;
    // The class of a character id; none for an id the account does not know.
    std::function<std::optional<Meta::CharacterClass>(const std::string&)> classOf;
    std::function<Meta::CharacterClass()> currentClass;
};

class GlyphPathsManager : public Engine::PersistentSingleton<GlyphPathsManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "GlyphPathsManager";
    static inline GlyphAccountLink account;

    int glyphPointsCeiling = 1;
    std::vector<std::shared_ptr<GlyphPathSO>> glyphPaths;
    std::vector<float> glyphLevels;

    std::map<Meta::CharacterClass, std::vector<GlyphPathSO*>> _characterGlyphPaths;
    std::map<Meta::CharacterClass, float> _characterGlyphExp;
    Engine::OrderedMap<std::string, int> _allNodesAllocation;
    std::unordered_map<std::string, GlyphNodeSO*> _allNodes;
    std::map<Meta::CharacterClass, GlyphPoints> _characterGlyphPoints;
    std::map<Meta::CharacterClass, int> _characterGlyphLevel;
    std::map<Combat::Stats, float> glyphStats;
    Meta::CharacterClass _currentCharacterClass = Meta::CharacterClass::None;

    // Replaces the designer data and builds the initial state from it.
    void UseDesignerData(GlyphTreeData data);

    int AvailableGlyphPoints() const;
    int AssignedGlyphPoints() const;
    void AddGlyphExp(float points);
    int GetGlyphLevel() const;
    float GetGlyphExperiencePercentage() const;
    float GetMissingExpToLevelUp() const;
    float GetExpToNextLevel() const;
    int CalculateCharacterGlyphExp(Meta::CharacterClass characterClass) const;
    float GetGlyphExp() const;
    float GetGlyphStat(Combat::Stats stat) const;
    void ApplyGlyphNodeEffects(Engine::Object& glyphAnchor);
    void ResetAssignedPoints();
    void ResetAssignedPoints(GlyphPathSO& glyphPath);
    void AssignPointToNode(const GlyphNodeSO& node);
    void ProcessNodeEffect(const GlyphNodeSO& node);
    void ResetNodeAllocations(const GlyphPathSO& path);
    // The gate of the tree screen, then the assignment: a point is available and the path's rule
    // allows it. False, and nothing changes, otherwise.
    bool TryAssignPoint(GlyphPathSO& path, GlyphNodeSO& node);
    // The current class's paths; empty when it has none.
    const std::vector<GlyphPathSO*>& CurrentPaths() const;
    GlyphNodeSO* FindNode(const std::string& guid) const;
    void SetCurrentClass(Meta::CharacterClass characterClass) { _currentCharacterClass = characterClass; }

    // Save participant.
    std::string GetGuid() const override;
    std::string OnSave() override;
    // SerializedGlyphsData's text, written from the members themselves.
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

    bool loadFailed = false;

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    void BuildInitialState();
    void ClearPath(GlyphPathSO& path);
    static float NodeShare(const GlyphNodeSO& node, float boost);
    void HandlePointAssigned(const GlyphNodeSO* node);
    void HandlePathRefund(const GlyphPathSO* path);
    void HandleCharacterUnlocked(const std::string& id);
    void HandleCharacterSelected(const std::string& id);
    void HandleGameEvent(std::string_view name);
    void RenewTesterAccount();
    void AddUnlockedClasses();
    void PlaySound(bool refund) const;

    Engine::Connections listening_;
};

}  // namespace Duskreach::Glyphs
