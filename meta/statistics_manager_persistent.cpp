// The statistics manager's lifetime side: the per-class records, their fold and their record.
#include "combat/entity_stats.h"
#include "engine/core/log.h"
#include "engine/save/json_record_writer.h"
#include "engine/save/save_system.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "meta/persistent_statistics_fold.h"
#include "meta/statistics_manager.h"

#include "engine/save/json_record_writer.h"
#include "player/character.h"

#include <algorithm>
#include <exception>

namespace Duskreach::Meta {

namespace {
using Foundation::GameState;

// Lists the states in which a run counts as over. In any other state a save writes the lifetime
// records without folding the run into them.
bool RunEnded(const Foundation::RunController& run) {
    switch (run.gameState) {
        case GameState::GameWon:
        case GameState::GameLost:
        case GameState::RestartGame:
        case GameState::EndGameStats:
        case GameState::QuitGame: return true;
        default: return false;
    }
}

// Gives the key under which a class's record is stored. A value past the name list becomes its
// number as text, so 99 would give "99" if no name stands there; a negative value turns huge as
// size_t and fails the same bound check.
std::string ClassName(CharacterClass c) {
    const auto& names = Engine::EnumNames<CharacterClass>::names;
    const auto i = static_cast<std::size_t>(c);
    return i < std::size(names) ? std::string(names[i]) : std::to_string(static_cast<int>(c));
}
}  // namespace

// The search starts at 0, which is also the answer for an empty table.
int StatisticsManager::TopFloorReached() const {
    int top = 0;
    for (const auto& [name, record] : persistentStatistics) top = std::max(top, record.highestFloorReached);
    return top;
}

// Collects the floor, time and level facts from the run and the character, then hands them to
// FoldRun with a fresh snapshot. Nothing here prevents a second fold of the same run; that guard
// is runFolded_ in OnSaveInto, so a direct call has to make sure of it itself.
void StatisticsManager::UpdatePersistentStatistics() {
    const Foundation::RunController* run = Foundation::RunController::Current();
    const Player::Character* character = Foundation::FindCurrentCharacter().character;
    // The facts keep their defaults wherever the run, the character or its stats are absent.
    RunEndFacts facts;
    if (run) {
        facts.floorCount = run->GetFloors();
        facts.currentFloor = run->GetCurrentFloor();
        facts.runTime = run->GetGameTime();
    }
    CharacterClass characterClass = CharacterClass::None;
    if (character) {
        characterClass = character->characterClass;
        if (character->entityStats) facts.characterLevel = character->entityStats->GetLevel();
    }
    // Indexing creates the class's record on its first run. The snapshot is used instead of
    // running_ because it carries the current game time, the enemy points and the Rozuvov gained.
    FoldRun(persistentStatistics[ClassName(characterClass)], SaveRunStatisticsData(), facts);
}

// The key joins the player id, the object name and a fixed suffix. accountPlayerId must be set
// before the records are read or saved, since without it the key is built on a different id.
std::string StatisticsManager::GetGuid() const {
    return (accountPlayerId ? accountPlayerId() : std::string("TestPlayerID")) + "-" + kObjectName + "-PERSISTENT_STATISTICS";
}

std::string StatisticsManager::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

// Folds an ended run before writing, so the save that first sees the end already holds its
// results. Saves during the run write the records unchanged.
void StatisticsManager::OnSaveInto(std::string& out) {
    const Foundation::RunController* run = Foundation::RunController::Current();
    if (run && !runFolded_ && RunEnded(*run)) {
        // Set before the fold, so a later save finds the flag and does not count the same run
        // again.
        runFolded_ = true;
        UpdatePersistentStatistics();
    }
    Engine::WriteJsonText(persistentStatistics, out);
}

// The parsed table is assigned only after parsing and conversion have both succeeded, so text that
// fails leaves the earlier records in place. The failure is then logged and raised through the
// save system instead of leaving this method as an exception.
void StatisticsManager::OnLoad(const std::string& text) {
    try {
        persistentStatistics = Engine::Json::parse(text).get<PersistentStatisticsTable>();
    } catch (const std::exception& e) {
        // After a failed load there is at least a Warrior record to read; one that already exists
        // is not replaced.
        if (!persistentStatistics.contains("Warrior")) persistentStatistics["Warrior"] = {};
        Engine::Log::Error("Error loading Persistent Statistics: {}", e.what());
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
    }
}

void StatisticsManager::HandleGameEvent(std::string_view name) {
    // Only the run scene's manager forgets; nothing in the game raises this.
    if (name == "RenewTesterAccount" && Foundation::RunController::Current()) persistentStatistics.clear();
    // The same game event that asks for the screen also arrives while it is shown;
    // OpenRunStatistics does the refusing.
    if (name == Foundation::Settings::openStatistics) OpenRunStatistics();
}

void StatisticsManager::OpenRunStatistics() {
    // Only the run scene has the canvas; between fights only, as the map.
    const Foundation::RunController* run = Foundation::RunController::Current();
    // The run is tested for null before CanOpenMap is asked. A request while the screen is already
    // shown ends here, so the controls are not switched and the open event is not sent a second
    // time.
    if (!statisticsCanvas || statisticsCanvasShown() || !run || !run->CanOpenMap()) return;
    EnableStatisticsCanvas();
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
}

// Looks the class up with find, so asking about a class never adds a record. Single numbers are
// returned by value, while tables come back as pointers into the stored record and must not be
// kept across a load, a clear or a fold.
StatisticValue StatisticsManager::GetPersistentStatistic(PersistentStatisticType type, CharacterClass characterClass) const {
    const auto it = persistentStatistics.find(ClassName(characterClass));
    if (it == persistentStatistics.end()) return {};
    const PersistentCharacterClassStatistics& r = it->second;
    using P = PersistentStatisticType;
    // There is no default case, so a compiler with switch warnings on can point out an enumerator
    // added without a field here.
    switch (type) {
        case P::RunAttempts: return r.runAttempts;
        case P::SuccessfulRuns: return r.successfulRuns;
        case P::HighestFloorReached: return r.highestFloorReached;
        case P::HighestCharacterLevel: return r.highestCharacterLevel;
        case P::FastestClearRun: return r.fastestClearRun;
        case P::TotalEnemiesDefeated: return r.totalEnemiesDefeated;
        case P::TotalPropsDestroyed: return r.totalPropsDestroyed;
        case P::ATHEnemiesDefeated: return r.athEnemiesDefeated;
        case P::ATHPropsDestroyed: return r.athPropsDestroyed;
        case P::ATHHighRunScore: return r.athRunScore;
        case P::ATHRunTotalDamage: return r.athRunTotalDamage;
        case P::ATHTotalDamageByType: return &r.athTotalDamageByType;
        case P::ATHMaxDamageOutput: return r.athMaxDamageOutput;
        case P::ATHMaxDamageOutputByType: return &r.athHighestDamageByType;
        case P::ATHTotalDamageTaken: return r.athTotalDamageTaken;
        case P::ATHTotalDamageTakenByType: return &r.athTotalDamageTakenByType;
        case P::ATHTotalMpSapped: return r.athTotalMpSapped;
        case P::ATHTotalHeals: return r.athTotalHeals;
        case P::ATHTotalHealsFromPickups: return r.athTotalHealsFromPickups;
        case P::ATHTotalHealsFromLifesteal: return r.athTotalHealsFromLifesteal;
        case P::ATHTotalHealsFromAbilities: return r.athTotalHealsFromAbilities;
        case P::ATHTotalShields: return r.athTotalShields;
        case P::ATHTotalDamageAbsorbedByShield: return r.athTotalDamageAbsorbedByShield;
        case P::ATHTotalDamageEvaded: return r.athTotalDamageEvaded;
        case P::ATHLongestActionChainTime: return r.athLongestActionChainTime;
        case P::ATHLongestReactionChainTime: return r.athLongestReactionChainTime;
        case P::TotalElementApplications: return r.totalElementApplications;
        case P::HighestElementApplicationsRun: return r.highestElementApplicationsRun;
        case P::ATHElementApplications: return &r.elementApplications;
        case P::TotalReactionActivations: return r.totalReactionActivations;
        case P::HighestReactionActivationsRun: return r.highestReactionActivationsRun;
        case P::ReactionActivationsByType: return &r.reactionsTriggered;
        case P::ATHReactionActivations: return &r.athReactionActivations;
        case P::ATHReactionDamageDealt: return &r.athReactionDamageDealt;
        case P::ATHHighestDamageByReactions: return &r.athHighestDamageByReactions;
        case P::TotalPassivePicks: return &r.totalPassivePicks;
        case P::ATHTotalPassiveDamage: return &r.passiveAthTotalDamages;
        case P::ATHHighestPassiveDamage: return &r.passiveHighestDamages;
        case P::ATHTotalHealsFromPotions: return r.athTotalHealsFromPotions;
        case P::ATHTotalDamageDealtByAction: return &r.athTotalDamageByAction;
        case P::ATHMaxDamageOutputByAction: return &r.athHighestDamageByAction;
    }
    // Reached by a type value outside the enumerators; the result is empty, the same as for a
    // class without a record.
    return {};
}

}  // namespace Duskreach::Meta
