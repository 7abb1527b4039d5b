#pragma once
// The player account: which classes are unlocked and which is current, the class assets, the
// first-start and tutorial flags, the starting floor of the next run, and the holder of the run
// record inside the account record. One for the whole process, created on first access; it
// takes part in saving under the player id.
#include "engine/assets/assets.h"
#include "engine/save/persistent_singleton.h"
#include "engine/flow/routine.h"
#include "engine/save/save_participant.h"
#include "engine/save/save_system.h"
#include "assembly/tower_save_data.h"
#include "foundation/shared/character_class.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Player {
class CharacterDetailsSO;
}

namespace Duskreach::Foundation {

class PlayerAccountManager : public Engine::PersistentSingleton<PlayerAccountManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "PlayerAccountManager";

    // Designer data (read from the "PlayerAccount" asset when there is one).
    std::string PlayerID = "TestPlayerID";
    bool sandboxMode = false;
    std::string warriorClassId = "Warrior";
    // Every class id; each is also the load address of its class asset.
    std::vector<std::string> characterIds;

    std::vector<Meta::CharacterClass> charactersClasses;
    // In the order of unlocking.
    std::vector<std::string> unlockedCharacters;
    std::map<std::string, std::shared_ptr<const Player::CharacterDetailsSO>> charactersGuid;
    std::shared_ptr<const Player::CharacterDetailsSO> CurrentCharacter;
    bool FirstLoad = true;
    int StartingDungeonLevel = 0;
    bool HasTowerSavedData = false;
    bool TowerTutorialDone = false;
    bool TownTutorialDone = false;
    bool CharacterAssetLoaded = false;
    std::map<std::string, Engine::AssetHandle> _asyncOperationHandles;

    // Save participant.
    std::string GetGuid() const override { return PlayerID; }
    std::string OnSave() override;
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool ShouldBeSaved() const override { return true; }
    bool IsSceneIndependent() const override { return true; }

    bool IsCharacterUnlocked(const std::string& id) const;
    bool IsValid(const std::string& id) const { return charactersGuid.count(id) != 0; }
    std::shared_ptr<const Player::CharacterDetailsSO> GetClassById(const std::string& id) const;
    void UnlockCharacter(const std::string& id);
    void ChangeCharacter(const std::string& id);
    // Waits for the class assets, then makes the class current (the warrior for an empty id).
    void SetCurrentCharacter(std::optional<std::string> id);
    void SetDungeonLevel(int level) { StartingDungeonLevel = level; }
    // The stored run is given up: no run is offered to continue, and the next save writes none.
    void AbandonTowerSavedData() {
        HasTowerSavedData = false;
        loadedRun_ = TowerSaveData{};
    }
    void SetPlayerID(std::string id) { PlayerID = std::move(id); }
    void ResetData();
    void LoadCharacterAssets();

    // A saved record could not be read in this process; nothing may be saved over the store.
    bool loadFailed() const { return loadFailed_ || Engine::SaveSystem::loadFailed(); }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    void HandleStoreEvent(const std::string& name);
    void HandleGameEvent(std::string_view name);
    void HandleCharacterSelected(const std::string& id);
    void HandleSceneLoaded(const std::string& sceneName);
    void CheckAssetsComplete();
    void ReleaseOtherClassAssets();
    // The warrior, else the first class of the list that is loaded; none when none is.
    std::shared_ptr<const Player::CharacterDetailsSO> FirstClass() const;
    Engine::Routine SetCurrentCharacterRoutine(std::optional<std::string> id);

    int sceneListener_ = 0;
    bool loadFailed_ = false;
    // The run record as last loaded, kept for saves on the title screen.
    TowerSaveData loadedRun_;
};

}  // namespace Duskreach::Foundation
