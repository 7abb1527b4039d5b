/*
 * Keeps the account's pieces in acquiredGears and works out the equipped state from them: a
 * refresh walks the inventories' equipment slots, rebuilds equippedGears as ids into that map and
 * gives the equipped pieces to sets, which chooses the active tiers. The modifier queries sum over
 * those two results, so they are as current as the last refresh. Scene loads, the GearChanged game
 * event, a loaded record and an account reset all lead to a refresh one frame later through
 * AfterFrames. Saving reuses text cached per piece, and loading builds its maps aside and swaps
 * them in only on success.
 */
#include "gear/gearing_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/json_record_writer.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_data.h"
#include "gear/gear_record.h"
#include "gear/gear_set_stat_boost.h"

#include <set>

namespace Duskreach::Gear {

using Foundation::GameStaticEvents;

namespace {

// Without randomizing, or with an empty list, the fixed progression is used and nothing is drawn.
// The index relies on Next leaving out its upper bound: with three candidates it is asked for 0 to
// 3 and has to return 0, 1 or 2.
StatProgression Pick(bool randomize, const std::vector<StatProgression>& selection, const StatProgression& fixed) {
    if (!randomize || selection.empty()) return fixed;
    return selection[static_cast<std::size_t>(Engine::SharedRandom::Next(0, static_cast<int>(selection.size())))];
}

}  // namespace

void GearingManager::OnInstanceCreate() {
    // Designer data comes before the subscriptions, so the handlers find the slot classes and set
    // tiers in place.
    GearData::Load(*this);
    listening_ += GameStaticEvents::OnGearExpGained.Subscribe(this, &GearingManager::UpdateEquippedGearExp);
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == "GearChanged") RequestRefresh();
    });
    sceneListener_ = object().world().scenes().AddLoadedListener([this](const std::string&) { HandleSceneLoaded(); });
    // The listener reports later loads; this call covers the scene that is already open when the
    // manager is created.
    HandleSceneLoaded();
}

// The handlers and the scene listener all hold this, so they have to end with the instance. A
// sceneListener_ of -1 means that none was added.
void GearingManager::OnInstanceDestroy() {
    listening_.Clear();
    if (sceneListener_ >= 0) object().world().scenes().RemoveLoadedListener(sceneListener_);
}

void GearingManager::SetGearSets(std::vector<GearSetSO> tiers) {
    allGearSets_ = std::move(tiers);
    // Builds from the member, not from the parameter, which has been moved from by now.
    sets.Build(allGearSets_);
}

// The pointer leads into the map: it survives other pieces being added or removed, but not the
// removal of this piece, an account reset or a loaded record.
GearInstance* GearingManager::AcquireGear(const std::string& instanceId, std::shared_ptr<const GearDefinition> gear) {
    if (instanceId.empty() || !gear) {
        Engine::Log::Error("A gear piece without {} cannot be owned.", instanceId.empty() ? "an instance id" : "a definition");
        return nullptr;
    }
    // Returns before any draw, so acquiring an owned id again cannot reroll its stats.
    // AcquireHeldGear depends on this, since it offers held pieces again after a scene load.
    if (auto it = acquiredGears.find(instanceId); it != acquiredGears.end()) return &it->second;
    // The draws in this order: primary, secondary, then the affix's template and value.
    StatProgression primary = Pick(gear->randomizePrimaryStat, gear->primaryStatSelection, gear->primaryStatProgression);
    // Separate locals fix the order of the two draws; as constructor arguments they could be
    // evaluated in either order.
    StatProgression secondary = Pick(gear->randomizeSecondaryStat, gear->secondaryStatSelection, gear->secondaryStatProgression);
    Engine::Log::Info("Adding new gear: {} --> {}", instanceId, gear->itemName);
    auto [it, added] = acquiredGears.emplace(
        instanceId, GearInstance(instanceId, gear, 0.f, false, std::move(primary), std::move(secondary)));
    return &it->second;
}

void GearingManager::ClearAquiredGears(const std::string& instanceId) {
    if (instanceId.empty()) {
        Engine::Log::Warning("Clearing gear needs a piece's id; nothing was removed.");
        return;
    }
    // equippedGears may go on naming this id until the next refresh; code that looks equipped ids
    // up through Find skips it meanwhile.
    acquiredGears.erase(instanceId);
}

// kept_ goes too, or the next save would write the old entries back. With startingGearGiven_
// cleared, AcquireHeldGear can hand out the starting set again if accountFirstLoad still reports
// true.
void GearingManager::ResetAccount() {
    acquiredGears.clear();
    kept_.clear();
    equippedGears.clear();
    startingGearGiven_ = false;
    RequestRefresh();
}

GearInstance* GearingManager::Find(const std::string& instanceId) {
    const auto it = acquiredGears.find(instanceId);
    return it == acquiredGears.end() ? nullptr : &it->second;
}

const GearInstance* GearingManager::Find(const std::string& instanceId) const {
    const auto it = acquiredGears.find(instanceId);
    return it == acquiredGears.end() ? nullptr : &it->second;
}

void GearingManager::RefreshEquippedGears() {
    equippedGears.clear();
    sets.ResetGearSetCount();
    std::vector<EquippedSetPiece> counted;
    if (inventories)
        for (const HeldGear& held : inventories->EquipmentSlots()) {
            const GearInventoryClass* slot = nullptr;
            // There is no break, so when two classes share an inventory name the later one decides
            // the item class.
            for (const GearInventoryClass& c : gearInventoryClasses)
                if (c.inventoryName == held.inventoryName) slot = &c;
            if (!slot || !held.definition) continue;
            const GearInstance* piece = Find(held.instanceId);
            // The slot holds an item that has no owned piece yet. It is left out of both the
            // equipped map and the set count until the piece is acquired and a refresh follows.
            if (!piece) {
                Engine::Log::Error("No gear instance found for {}", held.instanceId);
                continue;
            }
            equippedGears[slot->itemClass] = held.instanceId;
            counted.push_back({piece->gearSetType, piece->rarity()});
        }
    sets.UpdateGearSetCount(counted);
    // Raised last, so that listeners asking for modifiers see the new slots and the new tiers
    // together.
    GameStaticEvents::InvokeGearChangedEvent();
}

void GearingManager::RequestRefresh() {
    // Only delayed refreshes are merged here; a direct RefreshEquippedGears call and the routine
    // started by a scene load run regardless.
    if (refreshing_.alive()) return;
    refreshing_ = Engine::Routines::Start(*this, AfterFrames(Engine::Handle<GearingManager>(this), 1, false));
}

// Static and given a handle instead of this, because the manager may be destroyed while the
// routine waits. The handle is resolved only after the last wait.
Engine::Routine GearingManager::AfterFrames(Engine::Handle<GearingManager> self, int frames, bool acquire) {
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    GearingManager* manager = self.get();
    if (!manager) co_return;
    if (acquire)
        manager->AcquireHeldGear();
    else
        manager->RefreshEquippedGears();
}

void GearingManager::HandleSceneLoaded() {
    if (Foundation::Utils::InLoginScene()) return;
    // Not stored in refreshing_, so a pending refresh cannot swallow it: that routine would only
    // refresh, while this one also acquires pieces.
    Engine::Routines::Start(*this, AfterFrames(Engine::Handle<GearingManager>(this), 1, true));
}

// Acquiring comes before the refresh because RefreshEquippedGears skips a slot whose id has no
// piece. Without inventories the refresh still runs and leaves nothing equipped.
void GearingManager::AcquireHeldGear() {
    if (inventories) {
        for (const HeldGear& held : inventories->EquipmentSlots())
            if (held.definition) AcquireGear(held.instanceId, held.definition);
        for (const HeldGear& held : inventories->StoredGear())
            if (held.definition) AcquireGear(held.instanceId, held.definition);
        // Once per account: the flag is set before the first piece is handed out, and an
        // account that already owns gear never gets the starting set again.
        const bool firstLoad = accountFirstLoad && accountFirstLoad();
        // kept_ counts as owned gear: an account whose items are all unknown has no pieces here,
        // yet it is not a new one.
        if (firstLoad && !startingGearGiven_ && acquiredGears.empty() && kept_.empty()) {
            startingGearGiven_ = true;
            std::set<std::string> given;
            for (const std::string& itemId : startingGears) {
                // A repeated item id is given once, so a list of sword, sword, ring hands out two
                // pieces.
                if (itemId.empty() || !given.insert(itemId).second) continue;
                std::shared_ptr<const GearDefinition> gear = inventories->FindGear(itemId);
                if (!gear) {
                    Engine::Log::Error("Starting gear {} is not an item of the game.", itemId);
                    continue;
                }
                // The inventories add the item first and supply its instance id; an empty id
                // leaves nothing to own, and the loop goes on to the next item.
                const std::string instanceId = inventories->AddNewPiece(itemId);
                if (!instanceId.empty()) AcquireGear(instanceId, gear);
            }
        }
    }
    RefreshEquippedGears();
}

// Each piece gets the full amount, not a share: 100 experience with three pieces equipped passes
// 100 to each of them.
void GearingManager::UpdateEquippedGearExp(float exp) {
    for (const auto& [itemClass, id] : equippedGears)
        if (GearInstance* piece = Find(id)) piece->GainGearExperience(exp);
}

// Primary, secondary and affixes are tested separately, so one piece can add several times. With a
// flat primary of 40, a percentage secondary of 5 and a flat affix of 10, all on the same stat,
// this returns 50 and GetGearPercentageModifiers returns 5.
float GearingManager::GetGearAdditiveModifiers(Combat::Stats stat) const {
    float sum = 0.f;
    for (const auto& [itemClass, id] : equippedGears) {
        const GearInstance* piece = Find(id);
        if (!piece) continue;
        if (piece->Primary.stat == stat && !piece->Primary.isPercentage) sum += piece->PrimaryStatValue;
        if (piece->Secondary.stat == stat && !piece->Secondary.isPercentage) sum += piece->SecondaryStatValue;
        for (const GearBonusInstance& affix : piece->gearBonuses)
            if (affix.stat == stat && !affix.isPercentage) sum += affix.currentValue;
    }
    return sum;
}

// Percentages are added, not compounded: 5 on one piece and 10 on another give 15.
float GearingManager::GetGearPercentageModifiers(Combat::Stats stat) const {
    float sum = 0.f;
    for (const auto& [itemClass, id] : equippedGears) {
        const GearInstance* piece = Find(id);
        if (!piece) continue;
        if (piece->Primary.stat == stat && piece->Primary.isPercentage) sum += piece->PrimaryStatValue;
        if (piece->Secondary.stat == stat && piece->Secondary.isPercentage) sum += piece->SecondaryStatValue;
        for (const GearBonusInstance& affix : piece->gearBonuses)
            if (affix.stat == stat && affix.isPercentage) sum += affix.currentValue;
    }
    return sum;
}

// Entries that resolve to nothing and abilities that are not stat boosts both come out of the cast
// as null and add nothing. The flag passed to BoostOf selects flat boosts here and percentage
// boosts in GearSetPercentageMods.
float GearingManager::GearSetAdditiveMods(Combat::Stats stat) const {
    float sum = 0.f;
    for (const auto& [key, tier] : sets.activeSets)
        for (const GearSetAbilityEntry& entry : tier->gearSetAbility)
            if (const auto* boost = dynamic_cast<const GearSetStatBoost*>(entry.Resolve())) sum += boost->BoostOf(stat, true);
    return sum;
}

float GearingManager::GearSetPercentageMods(Combat::Stats stat) const {
    float sum = 0.f;
    for (const auto& [key, tier] : sets.activeSets)
        for (const GearSetAbilityEntry& entry : tier->gearSetAbility)
            if (const auto* boost = dynamic_cast<const GearSetStatBoost*>(entry.Resolve())) sum += boost->BoostOf(stat, false);
    return sum;
}

// Empty for gear outside any set and for a set with no tiers at this rarity. Otherwise the first
// tier in the table supplies both the name and the grade.
std::string GearingManager::GetGearSetName(const GearDefinition& gear) const {
    if (gear.gearSet == GearSetType::None) return {};
    const GearSetTables::PiecesMap* tiers = sets.Tiers(gear.gearSet, gear.itemRarity);
    if (!tiers || tiers->empty()) return {};
    const GearSetSO* first = tiers->begin()->second;
    return first->LocalizedName() + " " + first->gearSetGrade;
}

// The tier table is keyed by piece count, so its keys are the answer; a piece without tiers gives
// an empty list.
std::vector<int> GearingManager::GetSetRequiredPieces(const GearInstance& piece) const {
    std::vector<int> pieces;
    if (const GearSetTables::PiecesMap* tiers = sets.Tiers(piece.gearSetType, piece.rarity()))
        for (const auto& [count, tier] : *tiers) pieces.push_back(count);
    return pieces;
}

// Compares ids with the last refresh's result, so a piece put on in this frame may not show yet.
bool GearingManager::Equipped(const GearInstance& piece) const {
    for (const auto& [itemClass, id] : equippedGears)
        if (id == piece.gearInstanceGuid) return true;
    return false;
}

// The active tier's rarity takes precedence; the piece's own is the answer when no tier is active
// for that count.
Rarity GearingManager::GetActiveGearSetRarity(const GearInstance& piece, int pieces) const {
    if (const GearSetSO* tier = sets.Active(piece.gearSetType, pieces)) return tier->rarity;
    return piece.rarity();
}

void GearingManager::ActivateGearSets(Engine::Object& character) const {
    // Two tiers listing one asset would apply it twice while only one removal is registered
    // under its name: each asset runs once per activation.
    std::set<std::string> executed;
    for (const auto& [key, tier] : sets.activeSets)
        for (const GearSetAbilityEntry& entry : tier->gearSetAbility) {
            const GearSetAbility* ability = entry.Resolve();
            if (!ability || !executed.insert(ability->name).second) continue;
            ability->ExecutePassiveAbility(character);
        }
}

// The player id keeps one account's record apart from another's; without the callback the name is
// TestPlayerID_GearingManager.
std::string GearingManager::GetGuid() const {
    return (accountPlayerId ? accountPlayerId() : std::string("TestPlayerID")) + "_GearingManager";
}

std::string GearingManager::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

void GearingManager::OnSaveInto(std::string& out) {
    // Written straight to text: the record is the account's largest.
    Engine::JsonWriter w(out);
    w.BeginObject();
    // Drops the cached text of pieces no longer owned, which also clears the cache at the first
    // save after an account reset.
    for (auto it = written_.begin(); it != written_.end();)
        it = acquiredGears.contains(it->first) ? std::next(it) : written_.erase(it);
    for (const auto& [id, piece] : acquiredGears) {
        w.Key(id);
        WrittenPiece& last = written_[id];
        // Empty text marks a new cache entry. The definition is compared by address and the rest
        // by value. A field added to the saved text has to join both this test and the copies
        // below, or a change to it would be saved as the old text.
        if (last.text.empty() || last.gear != piece.gear.get() || last.exp != piece.gearProgressionExp ||
            last.limitBroken != piece.isLevelLimitBroken || last.affixes != piece.gearBonuses || last.primary != piece.Primary ||
            last.secondary != piece.Secondary) {
            // Field by field, so that the tables and the text are copied into the room they had.
            last.gear = piece.gear.get();
            last.exp = piece.gearProgressionExp;
            last.limitBroken = piece.isLevelLimitBroken;
            last.affixes = piece.gearBonuses;
            last.primary = piece.Primary;
            last.secondary = piece.Secondary;
            last.text.clear();
            AppendPieceText(last.text, piece);
        }
        w.Raw(last.text);
    }
    for (const auto& [id, entry] : kept_) {
        // An id that is owned again is written from its piece alone, so the record never holds the
        // same key twice.
        if (acquiredGears.contains(id)) continue;
        w.Key(id);
        Engine::WriteJsonValue(w, entry);
    }
    w.EndObject();
}

// The record as this game writes it, every item known: read without a tree.
bool GearingManager::LoadWrittenRecord(const std::string& text) {
    std::vector<std::pair<std::string, SerializedGearInstance>> pieces;
    if (!inventories || !ReadWrittenRecord(text, pieces)) return false;
    std::map<std::string, GearInstance> loaded;
    for (auto& [id, saved] : pieces) {
        std::shared_ptr<const GearDefinition> gear = inventories->FindGear(saved.itemId);
        if (!gear || !FillTablesFromItem(saved, *gear)) return false;  // the general way reports and keeps it
        loaded.emplace(id, GearInstance::Restore(id, gear, saved.gearProgressionExp, saved.isLevelLimitBroken,
                                                 std::move(saved.primary), std::move(saved.secondary),
                                                 std::move(saved.gearBonuses)));
    }
    loadFailed = false;
    acquiredGears = std::move(loaded);
    kept_.clear();
    RequestRefresh();
    GameStaticEvents::InvokeGearLoadedEvent();
    return true;
}

// Tries the quick reader first and falls back to a parsed tree. A malformed entry rejects the
// whole record, while an entry that reads well but cannot be matched to its item is set aside in
// kept.
void GearingManager::OnLoad(const std::string& text) {
    if (LoadWrittenRecord(text)) return;
    std::string error;
    std::optional<Engine::Json> json = Engine::ParseJson(text, &error);
    std::map<std::string, GearInstance> loaded;
    std::map<std::string, Engine::Json> kept;
    try {
        if (!json) throw std::runtime_error(error);
        if (!json->is_object()) throw std::runtime_error("the record is not an object");
        for (auto member = json->begin(); member != json->end(); ++member) {
            SerializedGearInstance saved;
            std::string why;
            if (!PieceFromJson(member.value(), saved, why)) throw std::runtime_error(member.key() + ": " + why);
            // Without inventories no item can be found, so each readable entry ends up in kept.
            std::shared_ptr<const GearDefinition> gear = inventories ? inventories->FindGear(saved.itemId) : nullptr;
            if (!gear) {
                Engine::Log::Error("Gear with ID {} not found in Item Cache.", saved.itemId);
                kept[member.key()] = member.value();
                continue;
            }
            if (!FillTablesFromItem(saved, *gear)) {
                Engine::Log::Error("Gear {} ({}) saved no stat table and its item has none for its stat; it is kept as it was.",
                                   member.key(), saved.itemId);
                kept[member.key()] = member.value();
                continue;
            }
            loaded.emplace(member.key(), GearInstance::Restore(member.key(), gear, saved.gearProgressionExp, saved.isLevelLimitBroken,
                                                               std::move(saved.primary), std::move(saved.secondary),
                                                               std::move(saved.gearBonuses)));
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize GearingManager data: {}", e.what());
        // acquiredGears and kept_ still hold what they had before the call; only the flag and the
        // raised event tell of the failure.
        loadFailed = true;
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    loadFailed = false;
    acquiredGears = std::move(loaded);
    kept_ = std::move(kept);
    // The refresh waits a frame, so listeners of the loaded event see the new pieces but still the
    // previous equipped map.
    RequestRefresh();
    GameStaticEvents::InvokeGearLoadedEvent();
}

}  // namespace Duskreach::Gear
