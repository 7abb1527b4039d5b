/*
 * Records the passives taken during a run and executes them, both live and after a load.
 * AddPassive fills the tables and runs the grade at once, and the Check methods compare those
 * tables with the slot limits. SavePassives reduces the tables to ids, because the passives
 * themselves are shared assets. LoadPassives decodes the stored progress and hands over to
 * LoadRunPassiveData, which turns ids back into passives through the resolver and starts
 * RestorePassives to run them a frame later. The resolver must therefore be in place before a
 * load, and OnCreate supplies a default one.
 */
#include "passives/player_passives_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/passive_library.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "player/i_passive_catalog.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

namespace {

// Sums the held grades of the names in one slot table, so grades of names outside that table do
// not count. A name without a grade entry adds 0.
int GradeTotal(const Engine::OrderedMap<std::string, PassiveRef>& current, const Engine::OrderedMap<std::string, int>& grades) {
    int total = 0;
    for (const auto& [name, passive] : current) total += grades.Get(name, 0);
    return total;
}

}  // namespace

void PlayerPassivesManager::OnCreate() {
    // A resolver that was set beforehand is kept.
    if (!resolver)
        resolver = [](const std::string& id) -> PassiveRef {
            // The catalog is looked up on every call, so a catalog that appears later is still
            // used. When one exists its answer is final: an id it lacks, or an entry that is not a
            // PassiveAbility, gives null and does not fall through to the library.
            if (const Player::IPassiveCatalog* catalog = Player::FindPassiveCatalog())
                return std::dynamic_pointer_cast<const PassiveAbility>(catalog->GetPassiveAbility(id));
            return PassiveLibrary::Find(id);
        };
    // The town carries the player object but no run.
    if (object().sceneName() == Foundation::Settings::townSceneName) SetEnabled(false);
}

void PlayerPassivesManager::OnEnable() {
    Keep(GameStaticEvents::OnPassiveAbilityLimitBreak.Subscribe(this, &PlayerPassivesManager::OnPassiveAbilityLimitBreak));
    Keep(GameStaticEvents::OnPassiveStatLimitBreak.Subscribe(this, &PlayerPassivesManager::OnPassiveStatLimitBreak));
}

void PlayerPassivesManager::OnStart() {
    // A restore that came first keeps the saved counts.
    if (restored_) return;
    const Player::Character* character = object().GetComponent<Player::Character>();
    // Without a character or its details both limits stay 0, and then every slot and grade check
    // answers false.
    if (character && character->characterDetails) {
        maxAllowedExecutablePassives_ = character->characterDetails->maxAllowedExecutablePassives;
        maxAllowedStatBoostPassives_ = character->characterDetails->maxAllowedStatBoostPassives;
    }
}

// Does not check the slot limits itself; a caller that must respect them asks the Check methods
// first. A null passive is ignored.
void PlayerPassivesManager::AddPassive(const PassiveRef& passive) {
    if (!passive) return;
    // Keyed by id, so each grade of a passive keeps its own entry here, while the tables below are
    // keyed by name and hold one entry per passive. The restore needs the separate entries to run
    // the grades again.
    passivesAcquired_[passive->passiveID] = passive;
    // Raised just for the first grade of a name. The test has to come before the next line writes
    // the grade, or it would never succeed.
    if (!passiveGrades_.contains(passive->passiveName)) GameStaticEvents::InvokePassivePickedEvent(passive->passiveCategory);
    passiveGrades_[passive->passiveName] = passive->passiveGrade;
    auto& current = passive->passiveType == PassiveType::StatBoost ? currentStatBoostPassives_ : currentExecutablePassives_;
    // A higher grade overwrites the entry of its name, so an upgrade takes no further slot.
    current[passive->passiveName] = passive;
    // Runs last, so anything the passive triggers already finds the tables updated.
    passive->ExecutePassiveAbility(object());
}

bool PlayerPassivesManager::CheckExecutablePassiveCount() const {
    return static_cast<int>(currentExecutablePassives_.size()) < maxAllowedExecutablePassives_;
}

bool PlayerPassivesManager::CheckStatBoostPassiveCount() const {
    return static_cast<int>(currentStatBoostPassives_.size()) < maxAllowedStatBoostPassives_;
}

// True while the filled slots can still gain grades or a slot is open. With 2 slots the cap is 8 *
// 2 = 16: grades 8 and 7 give 15 and pass, 8 and 8 give 16 and fail.
bool PlayerPassivesManager::CheckTotalPassiveAbilityGrades() const {
    return GradeTotal(currentExecutablePassives_, passiveGrades_) < kMaxGrade * maxAllowedExecutablePassives_;
}

bool PlayerPassivesManager::CheckTotalStaBoostGrades() const {
    return GradeTotal(currentStatBoostPassives_, passiveGrades_) < kMaxGrade * maxAllowedStatBoostPassives_;
}

// Works once per run: a limit of 4 becomes 5, and a second event changes nothing. The flag is
// saved beside the raised limit, so a restore takes both as they are and must not add the slot
// again.
void PlayerPassivesManager::OnPassiveAbilityLimitBreak() {
    if (executablePassiveLimitBroken_) return;
    executablePassiveLimitBroken_ = true;
    ++maxAllowedExecutablePassives_;
}

void PlayerPassivesManager::OnPassiveStatLimitBreak() {
    if (statPassiveLimitBroken_) return;
    statPassiveLimitBroken_ = true;
    ++maxAllowedStatBoostPassives_;
}

// ---- the run record --------------------------------------------------------------------------

Engine::OrderedMap<std::string, std::string> PlayerPassivesManager::GetPassiveAquiredIds() const {
    // Reading through the pointers here and in the two getters below relies on the tables holding
    // no null: AddPassive rejects null and the restore leaves out ids it cannot resolve.
    Engine::OrderedMap<std::string, std::string> ids;
    for (const auto& [id, passive] : passivesAcquired_) ids[id] = passive->passiveID;
    return ids;
}

Engine::OrderedMap<std::string, std::string> PlayerPassivesManager::GetCurrentExecutablePassiveIds() const {
    Engine::OrderedMap<std::string, std::string> ids;
    for (const auto& [name, passive] : currentExecutablePassives_) ids[name] = passive->passiveID;
    return ids;
}

Engine::OrderedMap<std::string, std::string> PlayerPassivesManager::GetCurrentStatBoostPassiveIds() const {
    Engine::OrderedMap<std::string, std::string> ids;
    for (const auto& [name, passive] : currentStatBoostPassives_) ids[name] = passive->passiveID;
    return ids;
}

Engine::OrderedMap<std::string, PassiveProgress> PlayerPassivesManager::GetPassiveLoadables() const {
    Engine::OrderedMap<std::string, PassiveProgress> progress;
    // Progress is read from the live components under the player at the time of the call. If two
    // share an identifier, the later one in the list wins.
    for (IPassiveLoadable* loadable : object().GetComponentsInChildren<IPassiveLoadable>())
        progress[loadable->PassiveIdentifier()] = loadable->GetPassiveData();
    return progress;
}

void PlayerPassivesManager::LoadRunPassiveData(const Engine::OrderedMap<std::string, std::string>& allAcquired,
                                               const Engine::OrderedMap<std::string, int>& allGrades,
                                               const Engine::OrderedMap<std::string, std::string>& currentExecutables,
                                               const Engine::OrderedMap<std::string, std::string>& currentStatBoosts,
                                               int maxExecutables, int maxStatBoosts, bool execLimitBreak, bool statLimitBreak,
                                               const Engine::OrderedMap<std::string, PassiveProgress>& passivesProgress) {
    // Tells OnStart to leave the limits alone; otherwise the character's starting limits would
    // replace the saved ones, including a slot gained by a limit break.
    restored_ = true;
    maxAllowedExecutablePassives_ = maxExecutables;
    maxAllowedStatBoostPassives_ = maxStatBoosts;
    executablePassiveLimitBroken_ = execLimitBreak;
    statPassiveLimitBroken_ = statLimitBreak;
    passiveGrades_ = allGrades;
    // A saved id no asset answers to any more is dropped with a warning: running it would run
    // nothing, and keeping it would write a dead id into every later save.
    auto rebuild = [this](const Engine::OrderedMap<std::string, std::string>& ids, Engine::OrderedMap<std::string, PassiveRef>& into) {
        into.clear();
        for (const auto& [key, id] : ids) {
            // With no resolver set, every id counts as unknown and the tables end up empty.
            PassiveRef passive = resolver ? resolver(id) : nullptr;
            if (!passive) {
                Engine::Log::Warning("Saved passive {} is unknown; it is left out of the run.", id);
                continue;
            }
            // The saved key is kept: the id for the acquired table, the passive name for the two
            // slot tables. A dropped entry leaves its slot free, as the slot checks go by table
            // size.
            into[key] = std::move(passive);
        }
    };
    rebuild(allAcquired, passivesAcquired_);
    rebuild(currentExecutables, currentExecutablePassives_);
    rebuild(currentStatBoosts, currentStatBoostPassives_);
    Engine::Routines::Start(*this, RestorePassives(this, passivesProgress));
}

// Both parameters are taken by value because the routine outlives the call that starts it; the
// progress table built in LoadPassives is gone by the time this resumes. The handle shows whether
// the manager still exists after the wait.
Engine::Routine PlayerPassivesManager::RestorePassives(Engine::Handle<PlayerPassivesManager> self,
                                                       Engine::OrderedMap<std::string, PassiveProgress> progress) {
    co_await Engine::NextFrame();
    if (!self) co_return;
    // The architect must not offer again a limit break the saved run already took.
    if (Player::IPassiveCatalog* catalog = Player::FindPassiveCatalog())
        catalog->RestoreLimitBreaks(self->executablePassiveLimitBroken_, self->statPassiveLimitBroken_);
    // Every grade taken runs again in the order it was taken, as it did in the live run: grades
    // that add to what the one before gave (flat stats, stamina, reductions) reach the same
    // totals, and the last grade of each name is the one left in use. A grade that is no longer
    // current for its name (its slot was given up) is not run.
    auto isCurrent = [&](const PassiveAbility& passive) {
        // The test is by name and not by id, so with grade 3 in use the acquired grades 1 and 2 of
        // that name run as well.
        const auto& current = passive.passiveType == PassiveType::StatBoost ? self->currentStatBoostPassives_ : self->currentExecutablePassives_;
        return current.contains(passive.passiveName);
    };
    // Iterates over a copy, so a passive that changes the manager's table or destroys the manager
    // while running cannot invalidate the loop. The handle is tested again before each step for
    // the same reason.
    const auto acquired = self->passivesAcquired_;
    for (const auto& [id, passive] : acquired) {
        if (!self) co_return;
        // Executes the passive directly instead of calling AddPassive, so no picked event is
        // raised again and the restored tables stay as loaded. Stat boosts follow in a second
        // pass, after the other kinds.
        if (passive->passiveType != PassiveType::StatBoost && isCurrent(*passive)) passive->ExecutePassiveAbility(self->object());
    }
    for (const auto& [id, passive] : acquired) {
        if (!self) co_return;
        if (passive->passiveType == PassiveType::StatBoost && isCurrent(*passive)) passive->ExecutePassiveAbility(self->object());
    }
    if (!self || progress.empty()) co_return;
    // Collected only after both passes, so components that the passives create while running can
    // receive their saved progress too.
    const auto loadables = self->object().GetComponentsInChildren<IPassiveLoadable>();
    for (const auto& [key, values] : progress)
        for (IPassiveLoadable* loadable : loadables)
            if (loadable->PassiveIdentifier() == key) loadable->LoadPassiveData(values[0], values[1], values[2], values[3]);
}

void PlayerPassivesManager::SavePassives(Player::CharacterRunData& data) const {
    data.passivesAcquired = GetPassiveAquiredIds();
    data.passiveGrades = passiveGrades_;
    data.currentExecutablePassives = GetCurrentExecutablePassiveIds();
    data.currentStatBoostPassives = GetCurrentStatBoostPassiveIds();
    // Cleared first, so progress of components that no longer exist does not linger in the record.
    data.passiveProgress.clear();
    for (const auto& [key, values] : GetPassiveLoadables()) data.passiveProgress[key] = Engine::Json(values);
    data.maxAllowedExecutablePassives = maxAllowedExecutablePassives_;
    data.maxAllowedStatBoostPassives = maxAllowedStatBoostPassives_;
    data.executablePassiveLimitBroken = executablePassiveLimitBroken_;
    data.statPassiveLimitBroken = statPassiveLimitBroken_;
}

// Decodes the progress leniently: missing or non-integer entries stay 0, and surplus ones are
// ignored. A stored [3, "x", 7] becomes 3, 0, 7, then 0. A value that is not an array gives all
// zeros, but its key is kept and still reaches the matching component.
void PlayerPassivesManager::LoadPassives(const Player::CharacterRunData& data) {
    Engine::OrderedMap<std::string, PassiveProgress> progress;
    for (const auto& [key, json] : data.passiveProgress) {
        PassiveProgress values{};
        if (json.is_array())
            for (std::size_t i = 0; i < values.size() && i < json.size(); ++i)
                if (json[i].is_number_integer()) values[i] = json[i].get<int>();
        progress[key] = values;
    }
    LoadRunPassiveData(data.passivesAcquired, data.passiveGrades, data.currentExecutablePassives, data.currentStatBoostPassives,
                       data.maxAllowedExecutablePassives, data.maxAllowedStatBoostPassives, data.executablePassiveLimitBroken,
                       data.statPassiveLimitBroken, progress);
}

}  // namespace Duskreach::Passives
