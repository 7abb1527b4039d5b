#pragma once
// The account's gear: every owned piece by instance id, which piece sits in which equipped
// slot, the set tiers those pieces switch on, the experience the equipped pieces gain, and the
// record "<player id>_GearingManager" holding every piece. Entries whose item the database no
// longer knows are kept as they were read and written back, so a renamed item loses nothing.
#include "engine/core/connection.h"
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"
#include "gear/gear_bonus_instance.h"
#include "gear/gear_instance.h"
#include "gear/gear_inventories.h"
#include "gear/gear_set_so.h"
#include "gear/gear_set_tables.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Gear {

struct GearInventoryClass {
    std::string inventoryName;
    int itemClass = 0;
};

class GearingManager : public Engine::PersistentSingleton<GearingManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "GearingManager";

    // Set by the account and the item side.
    static inline std::function<std::string()> accountPlayerId;
    static inline std::function<bool()> accountFirstLoad;
    static inline std::shared_ptr<IGearInventories> inventories;

    // Designer data, read from data/gear when the manager is created.
    std::vector<GearInventoryClass> gearInventoryClasses;
    std::vector<GearBonusSO> allGearBonuses;
    std::vector<std::string> startingGears;

    std::map<std::string, GearInstance> acquiredGears;
    // Item class to the instance id equipped there.
    std::map<int, std::string> equippedGears;
    GearSetTables sets;
    bool loadFailed = false;

    const std::vector<GearSetSO>& allGearSets() const { return allGearSets_; }
    void SetGearSets(std::vector<GearSetSO> tiers);

    // Owns a new piece (pickups, crafting, shop, rewards, starting gear); an id already owned
    // keeps its piece. The piece, or none without an id or a definition.
    GearInstance* AcquireGear(const std::string& instanceId, std::shared_ptr<const GearDefinition> gear);
    void RemoveGear(const std::string& instanceId) { acquiredGears.erase(instanceId); }
    // One piece; an empty id does nothing (the whole account goes only through ResetAccount).
    void ClearAquiredGears(const std::string& instanceId);
    // The account reset: forgets every piece.
    void ResetAccount();
    GearInstance* Find(const std::string& instanceId);
    const GearInstance* Find(const std::string& instanceId) const;

    // Rebuilds the equipped map from the inventories, counts set pieces, chooses the active
    // tiers and raises OnGearChanged.
    void RefreshEquippedGears();
    // The same on the next frame; several requests in one frame refresh once.
    void RequestRefresh();
    // Pieces in the equipment and gear storage without one get one; the very first start gives
    // the starting gear (once); then a refresh.
    void AcquireHeldGear();
    void UpdateEquippedGearExp(float exp);

    float GetGearAdditiveModifiers(Combat::Stats stat) const;
    float GetGearPercentageModifiers(Combat::Stats stat) const;
    float GearSetAdditiveMods(Combat::Stats stat) const;
    float GearSetPercentageMods(Combat::Stats stat) const;
    std::string GetGearSetName(const GearDefinition& gear) const;
    std::vector<int> GetSetRequiredPieces(const GearInstance& piece) const;
    bool Equipped(const GearInstance& piece) const;
    Rarity GetActiveGearSetRarity(const GearInstance& piece, int pieces) const;
    // Executes every ability of every active tier on the character, each asset once.
    void ActivateGearSets(Engine::Object& character) const;

    std::string GetGuid() const override;
    std::string OnSave() override;
    // The record into the save's kept text; pieces unchanged since the last save are not formatted again.
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }
    // Entries of the record whose item is unknown, kept for the next save.
    const std::map<std::string, Engine::Json>& keptEntries() const { return kept_; }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    static Engine::Routine AfterFrames(Engine::Handle<GearingManager> self, int frames, bool acquire);
    void HandleSceneLoaded();
    bool LoadWrittenRecord(const std::string& text);

    std::vector<GearSetSO> allGearSets_;
    std::map<std::string, Engine::Json> kept_;
    // Each piece's saved text with what it was written from: a save writes again only the
    // pieces that changed since (formatting the numbers is most of a save's cost).
    struct WrittenPiece {
        const GearDefinition* gear = nullptr;
        float exp = 0.f;
        bool limitBroken = false;
        std::vector<GearBonusInstance> affixes;
        StatProgression primary;
        StatProgression secondary;
        std::string text;
    };
    std::map<std::string, WrittenPiece> written_;
    bool startingGearGiven_ = false;
    Engine::RoutineHandle refreshing_;
    Engine::Connections listening_;
    int sceneListener_ = -1;
};

}  // namespace Duskreach::Gear
