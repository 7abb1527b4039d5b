/*
 * Keeps glyph progress per class: experience sets the level, the level sets how many points there
 * are, and points put on nodes feed the stat totals. Game events drive it, and most queries answer
 * for the current class, so that must be set first. In a points pair, Item1 is spent and Item2 is
 * free. Node levels live in the path objects and are mirrored by id in _allNodesAllocation, which
 * is what gets saved; code that changes one must change the other. Loading takes a record back
 * into the same maps and nodes.
 */
#include "glyphs/glyph_paths_manager.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/save_system.h"
#include "engine/text/format.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "glyphs/effects/glyph_effect_so.h"
#include "glyphs/glyph_tree_data.h"
#include "player/character.h"

#include <cmath>
#include <stdexcept>

namespace Duskreach::Glyphs {

using Foundation::GameStaticEvents;
using Meta::CharacterClass;

namespace {

const Effects::IGlyphStat* StatEffectOf(const GlyphNodeSO& node) {
    // Null both for a node without an effect and for an effect that gives no stats, so callers
    // need one test.
    return dynamic_cast<const Effects::IGlyphStat*>(node.glyphEffect.get());
}

Engine::Routine RenewNextFrame(Engine::Handle<GlyphPathsManager> self, void (*renew)(GlyphPathsManager&)) {
    co_await Engine::NextFrame();
    // The manager may be gone after the wait, hence the handle. The function pointer lets this
    // free routine reach a private method through a lambda written inside the class.
    if (GlyphPathsManager* m = self.get()) renew(*m);
}

}  // namespace

void GlyphPathsManager::OnInstanceCreate() {
    // The tree is built before the subscriptions, so the handlers find the node index filled.
    UseDesignerData(LoadGlyphTreeData());
    listening_ += GameStaticEvents::OnGlyphPointAssigned.Subscribe(this, &GlyphPathsManager::HandlePointAssigned);
    listening_ += GameStaticEvents::OnGlyphPathRefundEvent.Subscribe(this, &GlyphPathsManager::HandlePathRefund);
    listening_ += GameStaticEvents::OnCharacterUnlocked.Subscribe(this, &GlyphPathsManager::HandleCharacterUnlocked);
    listening_ += GameStaticEvents::OnCharacterSelected.Subscribe(this, &GlyphPathsManager::HandleCharacterSelected);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &GlyphPathsManager::HandleGameEvent);
}

void GlyphPathsManager::OnInstanceDestroy() { listening_.Clear(); }

void GlyphPathsManager::UseDesignerData(GlyphTreeData data) {
    // A ceiling of 0 or less becomes 1, the level each class starts at.
    glyphPointsCeiling = std::max(1, data.glyphPointsCeiling);
    glyphLevels = std::move(data.glyphLevels);
    glyphPaths = std::move(data.glyphPaths);
    if (static_cast<int>(glyphLevels.size()) < glyphPointsCeiling)
        Engine::Log::Error("Glyph levels: {} thresholds for a ceiling of {}", glyphLevels.size(), glyphPointsCeiling);
    // These maps hold raw pointers into the paths just replaced, so they are emptied before
    // anything reads them. The current class is kept.
    _characterGlyphPaths.clear();
    _characterGlyphExp.clear();
    _allNodesAllocation.clear();
    _allNodes.clear();
    _characterGlyphPoints.clear();
    _characterGlyphLevel.clear();
    glyphStats.clear();
    BuildInitialState();
}

// Appends to the path lists without clearing them, so a caller must empty _characterGlyphPaths
// first or each path would be listed twice.
void GlyphPathsManager::BuildInitialState() {
    for (const auto& path : glyphPaths) {
        if (!path) continue;
        _characterGlyphPaths[path->characterClass].push_back(path.get());
        // Level 1 already brings one free point. A class with several paths just gets the same
        // pair written again.
        _characterGlyphPoints[path->characterClass] = GlyphPoints{0, 1};
        for (GlyphNodeSO* node : path->GetPathNodes()) {
            node->GlyphLevel = 0;
            // When two nodes share an id, lookups by id reach the first one.
            if (_allNodes.contains(node->nodeGuid)) continue;
            _allNodes[node->nodeGuid] = node;
            _allNodesAllocation[node->nodeGuid] = 0;
        }
    }
    // A class earns experience once it has an entry here. If the account link is not connected
    // yet, AddUnlockedClasses adds the entries later.
    if (account.unlockedClasses)
        for (CharacterClass unlocked : account.unlockedClasses()) {
            _characterGlyphExp[unlocked] = 0.f;
            _characterGlyphLevel[unlocked] = 1;
        }
}

// Levels and points.

int GlyphPathsManager::AvailableGlyphPoints() const {
    auto it = _characterGlyphPoints.find(_currentCharacterClass);
    return it == _characterGlyphPoints.end() ? 0 : it->second.Item2;
}

int GlyphPathsManager::AssignedGlyphPoints() const {
    auto it = _characterGlyphPoints.find(_currentCharacterClass);
    return it == _characterGlyphPoints.end() ? 0 : it->second.Item1;
}

// Returns a level, not an amount of experience. With thresholds 100, 250, 450 and a ceiling of 3,
// 99 gives level 1, 100 gives 2, and 250 or more gives 3. A class without an entry counts as level
// 1.
int GlyphPathsManager::CalculateCharacterGlyphExp(CharacterClass characterClass) const {
    auto it = _characterGlyphExp.find(characterClass);
    if (it == _characterGlyphExp.end()) return 1;
    const float exp = it->second;
    for (int i = 0; i < glyphPointsCeiling && i < static_cast<int>(glyphLevels.size()); ++i)
        if (exp < glyphLevels[static_cast<std::size_t>(i)]) return std::min(i + 1, glyphPointsCeiling);
    return glyphPointsCeiling;
}

void GlyphPathsManager::AddGlyphExp(float points) {
    // One NaN or infinity added to the sum would stay in it for good, so it is refused before
    // anything changes.
    if (!std::isfinite(points)) {
        Engine::Log::Error("Glyph experience of {} ignored", points);
        return;
    }
    auto exp = _characterGlyphExp.find(_currentCharacterClass);
    // A class that is not unlocked has no entry and earns nothing.
    if (exp == _characterGlyphExp.end()) return;
    exp->second += points;
    const int level = CalculateCharacterGlyphExp(_currentCharacterClass);
    _characterGlyphLevel[_currentCharacterClass] = level;
    auto pair = _characterGlyphPoints.find(_currentCharacterClass);
    if (pair == _characterGlyphPoints.end()) return;
    // Free points are worked out from the level instead of being added one by one, so a gain of
    // several levels at once comes out right: level 4 with 1 spent leaves 3.
    pair->second.Item2 = level - pair->second.Item1;
    // Raised last, so listeners read the new experience, level and points together.
    GameStaticEvents::InvokeGlyphsExpUpdatedEvent();
}

int GlyphPathsManager::GetGlyphLevel() const {
    auto it = _characterGlyphLevel.find(_currentCharacterClass);
    return it == _characterGlyphLevel.end() ? 1 : it->second;
}

float GlyphPathsManager::GetGlyphExp() const {
    auto it = _characterGlyphExp.find(_currentCharacterClass);
    return it == _characterGlyphExp.end() ? 0.f : it->second;
}

float GlyphPathsManager::GetMissingExpToLevelUp() const {
    auto it = _characterGlyphLevel.find(_currentCharacterClass);
    if (it == _characterGlyphLevel.end()) {
        Engine::Log::Error("{} Character class not found in characterGlyphLevel", Engine::EnumName(_currentCharacterClass));
        return 0.f;
    }
    const int level = it->second;
    // Level n waits for entry n - 1. With thresholds 100 and 250, level 2 at 130 experience reads
    // entry 1 and lacks 120. At the ceiling, or past the last threshold, nothing is missing.
    if (level >= glyphPointsCeiling || level - 1 >= static_cast<int>(glyphLevels.size())) return 0.f;
    return glyphLevels[static_cast<std::size_t>(level - 1)] - GetGlyphExp();
}

float GlyphPathsManager::GetExpToNextLevel() const {
    auto it = _characterGlyphLevel.find(_currentCharacterClass);
    if (it == _characterGlyphLevel.end()) {
        Engine::Log::Error("{} Character class not found in characterGlyphLevel", Engine::EnumName(_currentCharacterClass));
        return 0.f;
    }
    const int level = it->second;
    // Gives the full width of the current level, not what is left of it. With thresholds 100 and
    // 250, level 1 is 100 wide and level 2 is 150. Past the last threshold the index stays on the
    // last entry, so the ceiling still has a width.
    const int top = std::min(level - 1, static_cast<int>(glyphLevels.size()) - 1);
    if (top < 0) return 0.f;
    const float width = level >= 2 && top >= 1 ? glyphLevels[static_cast<std::size_t>(top)] - glyphLevels[static_cast<std::size_t>(top - 1)]
                                               : glyphLevels[0];
    return static_cast<float>(Engine::RoundToInt(width));
}

// At level 2 with thresholds 100 and 250, 130 experience lacks 120 of 150 and gives 0.2. A width
// of 0, as with no thresholds, is answered before the division.
float GlyphPathsManager::GetGlyphExperiencePercentage() const {
    const float width = GetExpToNextLevel();
    // At the ceiling nothing is missing: the bar is full.
    if (width <= 0.f) return 1.f;
    return 1.f - GetMissingExpToLevelUp() / width;
}

float GlyphPathsManager::GetGlyphStat(Combat::Stats stat) const {
    auto it = glyphStats.find(stat);
    return it == glyphStats.end() ? 0.f : it->second;
}

// Assigning and refunding.

float GlyphPathsManager::NodeShare(const GlyphNodeSO& node, float boost) {
    // A locked node gives nothing, however many points it holds; an unlocked one gives the boost
    // once per level, so 2 at level 3 is 6.
    return node.IsUnlocked() ? boost * static_cast<float>(node.GlyphLevel) : 0.f;
}

bool GlyphPathsManager::TryAssignPoint(GlyphPathSO& path, GlyphNodeSO& node) {
    // The test reads the current class's points, so the path should belong to that class. The pair
    // itself is not changed here: that happens in AssignPointToNode, which the
    // OnGlyphPointAssigned event reaches.
    if (AvailableGlyphPoints() <= 0) return false;
    const int layer = path.LayerOf(node);
    if (layer < 0 || !path.CanAssignPoint(layer, node)) return false;
    node.AssignPoint();
    return true;
}

void GlyphPathsManager::HandlePointAssigned(const GlyphNodeSO* node) {
    if (node) AssignPointToNode(*node);
}

void GlyphPathsManager::AssignPointToNode(const GlyphNodeSO& announced) {
    // Looked up by id, so the work is done on the tree's own node, whose level must already be
    // raised when this runs.
    GlyphNodeSO* node = FindNode(announced.nodeGuid);
    if (!node) {
        Engine::Log::Error("Glyph node {} is not one of the tree's", announced.nodeGuid);
        return;
    }
    GlyphPoints& points = _characterGlyphPoints[_currentCharacterClass];
    points.Item1 += 1;
    points.Item2 -= 1;
    // The last recorded level has to be read before the next line overwrites it; it is the old
    // side of the stat difference.
    const int before = _allNodesAllocation.Get(node->nodeGuid, 0);
    _allNodesAllocation[node->nodeGuid] = node->GlyphLevel;
    PlaySound(false);
    if (const Effects::IGlyphStat* stats = StatEffectOf(*node)) {
        // A copy at the old level gives the old share, and the totals move by the difference. If a
        // node with boost 5 unlocks at level 2, its second point adds the whole 10 and its third
        // adds 5.
        GlyphNodeSO old = *node;
        old.GlyphLevel = before;
        for (const Combat::StatBoost& boost : stats->GetStatBoosts())
            glyphStats[boost.stat] += NodeShare(*node, boost.boostValue) - NodeShare(old, boost.boostValue);
    }
}

// Adds the node's full share without an unlock test. ApplyGlyphNodeEffects has done that test and
// emptied the totals beforehand; a second call for the same node would count it twice.
void GlyphPathsManager::ProcessNodeEffect(const GlyphNodeSO& node) {
    if (const Effects::IGlyphStat* stats = StatEffectOf(node))
        for (const Combat::StatBoost& boost : stats->GetStatBoosts())
            glyphStats[boost.stat] += boost.boostValue * static_cast<float>(node.GlyphLevel);
}

void GlyphPathsManager::ResetNodeAllocations(const GlyphPathSO& path) {
    for (GlyphNodeSO* node : path.GetPathNodes()) {
        // The entry is set to 0 and not erased, so the node stays in the saved record.
        _allNodesAllocation[node->nodeGuid] = 0;
        if (GlyphNodeSO* known = FindNode(node->nodeGuid)) known->GlyphLevel = 0;
    }
}

void GlyphPathsManager::ClearPath(GlyphPathSO& path) {
    path.ClearPathAssignedPoints();
    ResetNodeAllocations(path);
}

void GlyphPathsManager::HandlePathRefund(const GlyphPathSO* path) {
    // The event carries a const pointer; the search turns it into the manager's own path, which
    // may be changed, and ignores a path it does not hold.
    for (const auto& own : glyphPaths)
        if (own.get() == path) {
            ResetAssignedPoints(*own);
            return;
        }
}

void GlyphPathsManager::ResetAssignedPoints(GlyphPathSO& glyphPath) {
    // Counted before the path is cleared, as it would be 0 afterwards. With 5 spent and 3 free,
    // refunding a path of 2 leaves 3 spent and 5 free. The points return to the current class, so
    // the path must be one of its own.
    const int count = glyphPath.PointsAllocated();
    ClearPath(glyphPath);
    if (auto it = _characterGlyphPoints.find(_currentCharacterClass); it != _characterGlyphPoints.end()) {
        it->second.Item1 -= count;
        it->second.Item2 += count;
    }
    PlaySound(true);
}

void GlyphPathsManager::ResetAssignedPoints() {
    auto paths = _characterGlyphPaths.find(_currentCharacterClass);
    if (paths == _characterGlyphPaths.end()) return;
    for (GlyphPathSO* path : paths->second) ClearPath(*path);
    auto level = _characterGlyphLevel.find(_currentCharacterClass);
    if (level == _characterGlyphLevel.end()) return;
    // The pair is set outright from the level, with no counting per path.
    _characterGlyphPoints[_currentCharacterClass] = GlyphPoints{0, level->second};
    GameStaticEvents::InvokeGlyphsRefundAllEvent();
    PlaySound(true);
}

// Application.

const std::vector<GlyphPathSO*>& GlyphPathsManager::CurrentPaths() const {
    // Returned by reference, so the empty list must outlive the call.
    static const std::vector<GlyphPathSO*> none;
    auto it = _characterGlyphPaths.find(_currentCharacterClass);
    return it == _characterGlyphPaths.end() ? none : it->second;
}

void GlyphPathsManager::ApplyGlyphNodeEffects(Engine::Object& glyphAnchor) {
    auto paths = _characterGlyphPaths.find(_currentCharacterClass);
    if (paths == _characterGlyphPaths.end()) {
        Engine::Log::Error("Character class not found in characterGlyphPaths");
        return;
    }
    // The totals are rebuilt from zero, so repeated application does not pile up and the shares of
    // refunded nodes drop out.
    glyphStats.clear();
    for (GlyphPathSO* path : paths->second) {
        if (path->PointsAllocated() <= 0) continue;
        for (GlyphNodeSO* node : path->GetPathNodes()) {
            // Below its unlock level a node gives neither an effect under the anchor nor stats.
            if (node->GlyphLevel < node->unlockedLevel) continue;
            if (node->glyphEffect) node->glyphEffect->ApplyGlyphEffect(glyphAnchor, node->GlyphLevel);
            ProcessNodeEffect(*node);
        }
    }
}

GlyphNodeSO* GlyphPathsManager::FindNode(const std::string& guid) const {
    auto it = _allNodes.find(guid);
    return it == _allNodes.end() ? nullptr : it->second;
}

// The current class.

void GlyphPathsManager::HandleCharacterUnlocked(const std::string& id) {
    if (!account.classOf) return;
    std::optional<CharacterClass> unlocked = account.classOf(id);
    // A class already known keeps its experience when its unlock is announced again.
    if (!unlocked || _characterGlyphExp.contains(*unlocked)) return;
    _characterGlyphExp[*unlocked] = 0.f;
    _characterGlyphLevel[*unlocked] = 1;
}

void GlyphPathsManager::HandleCharacterSelected(const std::string& id) {
    if (!account.classOf) return;
    // An id the account does not know leaves the current class as it was.
    if (std::optional<CharacterClass> selected = account.classOf(id)) _currentCharacterClass = *selected;
}

void GlyphPathsManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::characterInstantiated) {
        // Here the class comes from the live character, while the next event asks the account;
        // when neither can answer, the old class stays.
        if (Player::Character* character = Foundation::Utils::Character()) _currentCharacterClass = character->characterClass;
    } else if (name == Foundation::Settings::currentCharacterSet) {
        if (account.currentClass) _currentCharacterClass = account.currentClass();
    } else if (name == Foundation::Settings::playerAccDataLoaded) {
        AddUnlockedClasses();
    } else if (name == "RenewTesterAccount") {
        Engine::Routines::Start(*this, RenewNextFrame(this, [](GlyphPathsManager& m) { m.RenewTesterAccount(); }));
    }
}

void GlyphPathsManager::RenewTesterAccount() {
    // Runs first because it needs the path lists that are cleared further down. Levels and
    // experience then go back to the start for every class with a level, and BuildInitialState
    // sets the points to match.
    ResetAssignedPoints();
    for (auto& [characterClass, level] : _characterGlyphLevel) {
        _characterGlyphExp[characterClass] = 0.f;
        level = 1;
    }
    _characterGlyphPaths.clear();
    BuildInitialState();
}

void GlyphPathsManager::PlaySound(bool refund) const {
    Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance();
    // Without a sound manager the change still goes through, silently.
    if (!sounds) return;
    const Foundation::GameResources& resources = Foundation::GameResources::Instance();
    sounds->PlaySoundEffect(refund ? &resources.glyphsRefundSoundEffect : &resources.glyphUnlockedSoundEffect);
}

// The record.

std::string GlyphPathsManager::GetGuid() const {
    // The record is found again by this key, so a different suffix would leave existing saves
    // unread.
    return (account.playerId ? account.playerId() : std::string("TestPlayerID")) + "_GlyphPathsManager";
}

void GlyphPathsManager::AddUnlockedClasses() {
    // An account whose classes were unlocked before its glyph record existed still earns.
    if (!account.unlockedClasses) return;
    for (CharacterClass unlocked : account.unlockedClasses())
        if (!_characterGlyphExp.contains(unlocked)) {
            _characterGlyphExp[unlocked] = 0.f;
            _characterGlyphLevel[unlocked] = 1;
        }
}

std::string GlyphPathsManager::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

void GlyphPathsManager::OnSaveInto(std::string& out) {
    // Run before writing, so a newly unlocked class is in the record even if its event was missed.
    AddUnlockedClasses();
    Engine::JsonWriter w(out);
    w.BeginObject();
    w.Key("glyphPointsData");
    w.BeginObject();
    for (const auto& [characterClass, points] : _characterGlyphPoints) {
        // Classes are saved by name, so renaming an enumerator would cut older records off from
        // it.
        w.Key(Engine::EnumName(characterClass));
        Engine::WriteJson(w, points);
    }
    w.EndObject();
    w.Key("glyphNodesPointsDistribution");
    Engine::WriteJson(w, _allNodesAllocation);
    w.Key("glyphExp");
    w.BeginObject();
    for (const auto& [characterClass, exp] : _characterGlyphExp) {
        w.Key(Engine::EnumName(characterClass));
        Engine::WriteJson(w, exp);
    }
    w.EndObject();
    w.EndObject();
}

void GlyphPathsManager::OnLoad(const std::string& text) {
    loadFailed = false;
    SerializedGlyphsData data;
    std::string error;
    try {
        // A text that does not parse is turned into an exception, so it shares one failure path
        // with an unknown node. Ids saved with level 0 are not checked, so a node dropped from the
        // tree does not spoil the record unless it held points.
        if (!Engine::FromJsonText(text, data, &error)) throw std::runtime_error(error);
        // The whole record is checked before any of it is taken, so a bad one changes nothing.
        for (const auto& [guid, level] : data.glyphNodesPointsDistribution)
            if (level > 0 && !FindNode(guid)) throw std::runtime_error("no glyph node carries the id " + guid);
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize Glyphs data: {}", e.what());
        loadFailed = true;
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    // An empty section is logged but does not stop the load; the state it would have replaced
    // stays.
    if (data.glyphExp.empty()) Engine::Log::Error("No Glyph Exp data found");
    for (const auto& [characterClass, exp] : data.glyphExp) {
        _characterGlyphExp[characterClass] = exp;
        // The level is not saved but worked out from the experience, which must be stored first
        // because the calculation reads it from the map. Changed thresholds therefore take effect
        // on load.
        _characterGlyphLevel[characterClass] = CalculateCharacterGlyphExp(characterClass);
    }
    if (data.glyphNodesPointsDistribution.empty()) Engine::Log::Error("No Glyph Nodes data found");
    for (const auto& [guid, level] : data.glyphNodesPointsDistribution) {
        // A saved 0 never lowers a node that holds points in memory.
        if (level <= 0) continue;
        GlyphNodeSO* node = FindNode(guid);
        // The node cannot be null after the check above. Its level is capped in case the tree now
        // allows fewer: a saved 5 on a node of 3 becomes 3.
        node->GlyphLevel = std::min(level, node->glyphLevels);
        _allNodesAllocation[guid] = node->GlyphLevel;
    }
    if (data.glyphPointsData.empty()) Engine::Log::Error("No Glyph Points data found");
    // The pairs are taken as saved; the next AddGlyphExp works the free points out again from the
    // level.
    for (const auto& [characterClass, points] : data.glyphPointsData) _characterGlyphPoints[characterClass] = points;
    GameStaticEvents::InvokeGlyphsLoadedEvent();
}

}  // namespace Duskreach::Glyphs
