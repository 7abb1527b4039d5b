/*
 * Keeps the account in step with scene loads, game events and the save store. Class assets arrive
 * asynchronously and fill charactersGuid; CharacterAssetLoaded is the gate that
 * SetCurrentCharacterRoutine waits on, so a save may name a class before its asset is in. OnLoad
 * copies a record into the members and then requests the class; OnSaveInto writes the members
 * back, taking the run record from the tower manager in the run scene or from loadedRun_ on the
 * title screen. The login and town scenes load the classes of characterIds, and the run scene
 * releases the loaded ones that are not current.
 */
#include "assembly/player_account_manager.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "assembly/player_account_data.h"
#include "engine/save/save_system.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "foundation/shared/utils.h"
#include "player/character_details_so.h"

#include <algorithm>

namespace Duskreach::Foundation {

using Engine::Log;

namespace {

constexpr std::string_view kAccountAddress = "PlayerAccount";
constexpr std::string_view kClassAssetType = "CharacterDetailsSO";
constexpr std::string_view kPlayerId = "TestPlayerID";

// The designer side of the account.
struct AccountDefinition {
    // These defaults repeat the ones of the public members in the header; change both together.
    std::string PlayerID = std::string(kPlayerId);
    bool sandboxMode = false;
    std::string warriorClassId = "Warrior";
    std::vector<std::string> characterIds;
};
// A new designer field has to be added to the struct, to this list and to the copying in
// OnInstanceCreate.
DUSKREACH_RECORD(AccountDefinition, PlayerID, sandboxMode, warriorClassId, characterIds)

}  // namespace

void PlayerAccountManager::OnInstanceCreate() {
    if (Engine::Assets::Exists(kAccountAddress)) {
        if (auto definition = Engine::Assets::Load(kAccountAddress).As<AccountDefinition>()) {
            PlayerID = definition->PlayerID;
            sandboxMode = definition->sandboxMode;
            warriorClassId = definition->warriorClassId;
            characterIds = definition->characterIds;
        }
    }
    // Without a designer list, the addresses of the class assets serve as the ids. This works
    // because an id is also the address that LoadCharacterAssets loads from.
    if (characterIds.empty()) characterIds = Engine::Assets::AddressesOfType(kClassAssetType);

    Keep(GameStaticEvents::OnCharacterSelected.Subscribe(this, &PlayerAccountManager::HandleCharacterSelected));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &PlayerAccountManager::HandleGameEvent));
    // This listener is not handed to Keep like the other subscriptions, so its id is stored and
    // OnInstanceDestroy removes it by hand. The handle makes a late call do nothing once the
    // manager is gone.
    sceneListener_ = object().world().scenes().AddLoadedListener(
        [self = Engine::Handle<PlayerAccountManager>(this)](const std::string& scene) {
            if (self) self->HandleSceneLoaded(scene);
        });
    Keep(Engine::SaveSystem::OnStoreEvent().Subscribe(this, &PlayerAccountManager::HandleStoreEvent));
}

void PlayerAccountManager::OnInstanceDestroy() {
    object().world().scenes().RemoveLoadedListener(sceneListener_);
    // Only loads that succeeded are released here. A load still on its way finds its handle to the
    // manager empty and returns early.
    for (auto& [id, handle] : _asyncOperationHandles)
        if (handle.valid() && handle.succeeded()) handle.Release();
    _asyncOperationHandles.clear();
}

// Classes.

bool PlayerAccountManager::IsCharacterUnlocked(const std::string& id) const {
    return std::find(unlockedCharacters.begin(), unlockedCharacters.end(), id) != unlockedCharacters.end();
}

// Looks among the loaded classes only, so a real class also logs the error and gives null after
// ReleaseOtherClassAssets has dropped it.
std::shared_ptr<const Player::CharacterDetailsSO> PlayerAccountManager::GetClassById(const std::string& id) const {
    auto it = charactersGuid.find(id);
    if (it != charactersGuid.end()) return it->second;
    Log::Error("Character not found with ID: {}", id);
    return nullptr;
}

// A repeated unlock raises no event. A new one raises it even when the class asset is not loaded
// yet, so a listener cannot count on GetClassById succeeding.
void PlayerAccountManager::UnlockCharacter(const std::string& id) {
    if (IsCharacterUnlocked(id)) {
        Log::Info("Character already unlocked.");
        return;
    }
    unlockedCharacters.push_back(id);
    auto it = charactersGuid.find(id);
    if (it != charactersGuid.end()) {
        const Player::CharacterDetailsSO& details = *it->second;
        Log::Info("Unlocking character: {} with ID: {}", Engine::EnumName(details.characterClass), details.characterID);
        charactersClasses.push_back(details.characterClass);
    } else {
        // Its class joins the list once the class assets are in (SetCurrentCharacter).
        Log::Info("Unlocking character with ID: {}", id);
    }
    GameStaticEvents::InvokeCharacterUnlockedEvent(id);
}

// Takes effect at once, without waiting for assets and without raising currentCharacterSet. An id
// that is not loaded leaves the current class as it was.
void PlayerAccountManager::ChangeCharacter(const std::string& id) {
    auto it = charactersGuid.find(id);
    if (it != charactersGuid.end()) CurrentCharacter = it->second;
}

void PlayerAccountManager::HandleCharacterSelected(const std::string& id) { ChangeCharacter(id); }

// The class may still be the old one when this returns, because the routine waits until the class
// assets are in.
void PlayerAccountManager::SetCurrentCharacter(std::optional<std::string> id) {
    Engine::Routines::Start(*this, SetCurrentCharacterRoutine(std::move(id)));
}

Engine::Routine PlayerAccountManager::SetCurrentCharacterRoutine(std::optional<std::string> id) {
    co_await Engine::WaitUntil([this] { return CharacterAssetLoaded; });
    if (!Utils::InRunScene()) {
        PlayerID = std::string(kPlayerId);
        // Catches up on classes unlocked, or read by OnLoad, before their assets arrived. The
        // search keeps a class that is already listed from being added again.
        for (const std::string& unlocked : unlockedCharacters) {
            auto it = charactersGuid.find(unlocked);
            if (it == charactersGuid.end()) continue;
            const Meta::CharacterClass c = it->second->characterClass;
            if (std::find(charactersClasses.begin(), charactersClasses.end(), c) == charactersClasses.end())
                charactersClasses.push_back(c);
        }
    }
    // A missing id and an empty one both mean the warrior, as for a record saved before any class
    // was current.
    const std::string wanted = id && !id->empty() ? *id : warriorClassId;
    auto it = charactersGuid.find(wanted);
    if (it == charactersGuid.end()) {
        Log::Error("Character not found with ID: {}", wanted);
        // A run must never start without a character: keep the current class, else take the first.
        std::shared_ptr<const Player::CharacterDetailsSO> instead = CurrentCharacter ? CurrentCharacter : FirstClass();
        // With no class loaded at all there is nothing to fall back on, so neither the message nor
        // the event goes out.
        if (!instead) co_return;
        GameStaticEvents::InvokeRequestMessageEvent(
            Meta::RequestType::PopupMessage,
            "The save names the class \"" + wanted + "\", which this game does not have. You play as the " +
                std::string(Engine::EnumName(instead->characterClass)) + " instead.");
        // The current class stays, so currentCharacterSet is not raised for it.
        if (instead == CurrentCharacter) co_return;
        // This lookup succeeds because FirstClass returns an entry of charactersGuid, and
        // LoadCharacterAssets files entries under their characterID.
        it = charactersGuid.find(instead->characterID);
    }
    CurrentCharacter = it->second;
    GameStaticEvents::InvokeGameEvent(Settings::currentCharacterSet);
    Log::Info("Current Character: {}", Engine::EnumName(CurrentCharacter->characterClass));
}

std::shared_ptr<const Player::CharacterDetailsSO> PlayerAccountManager::FirstClass() const {
    if (auto it = charactersGuid.find(warriorClassId); it != charactersGuid.end()) return it->second;
    for (const std::string& classId : characterIds)
        if (auto it = charactersGuid.find(classId); it != charactersGuid.end()) return it->second;
    // Reached when loaded classes carry a characterID that is not in characterIds. The map is
    // sorted by key, so the lowest id wins.
    return charactersGuid.empty() ? nullptr : charactersGuid.begin()->second;
}

// Loaded class assets stay in memory. loadedRun_ is left as it is, but OnSaveInto reads it only
// while HasTowerSavedData is true.
void PlayerAccountManager::ResetData() {
    unlockedCharacters.clear();
    charactersClasses.clear();
    CurrentCharacter.reset();
    FirstLoad = true;
    HasTowerSavedData = false;
}

// Class assets.

void PlayerAccountManager::LoadCharacterAssets() {
    // Closes the gate first, so a class requested from now on waits until this round of loads is
    // checked.
    CharacterAssetLoaded = false;
    for (const std::string& id : characterIds) {
        // The asset is already loaded, on its way or failed, so it is not requested a second time.
        if (_asyncOperationHandles.count(id)) {
            CheckAssetsComplete();
            continue;
        }
        Engine::Handle<PlayerAccountManager> self(this);
        _asyncOperationHandles[id] =
            Engine::Assets::LoadAsync(kClassAssetType, id, [self, id](const Engine::AssetHandle& handle) {
                PlayerAccountManager* account = self.get();
                if (!account) return;
                // The key is the characterID inside the asset, not the address it was loaded from.
                // A failed load adds no entry here, yet its handle still counts as done.
                if (auto details = handle.succeeded() ? handle.As<Player::CharacterDetailsSO>() : nullptr)
                    account->charactersGuid[details->characterID] = details;
                else
                    Log::Error("Class asset {} could not be loaded.", id);
                account->CheckAssetsComplete();
            });
    }
    // Settles the cases where no later callback does: an empty id list, ids that were all
    // requested earlier, and a load that finishes before its handle is stored in the map.
    CheckAssetsComplete();
}

void PlayerAccountManager::CheckAssetsComplete() {
    if (CharacterAssetLoaded) return;
    // A class asset that failed counts as arrived: the scene loads that wait for the classes
    // must not wait for ever.
    for (const std::string& id : characterIds) {
        // With three ids, two done and one pending, this returns and the gate stays shut; the
        // callback of the third load checks again and opens it.
        auto it = _asyncOperationHandles.find(id);
        if (it == _asyncOperationHandles.end() || !it->second.isDone()) return;
    }
    CharacterAssetLoaded = true;
}

void PlayerAccountManager::ReleaseOtherClassAssets() {
    const std::string current = CurrentCharacter ? CurrentCharacter->characterID : std::string();
    for (auto it = _asyncOperationHandles.begin(); it != _asyncOperationHandles.end();) {
        const std::string id = it->first;
        if (id == current) {
            ++it;
            continue;
        }
        // Drops the manager's pointer to the details before the handle behind it is released.
        if (charactersGuid.erase(id)) Log::Info("Unloading character: {}", id);
        if (it->second.valid() && it->second.succeeded()) {
            it->second.Release();
            // Forgetting the handle lets the next LoadCharacterAssets request this class again.
            // Pending and failed handles stay in the map.
            it = _asyncOperationHandles.erase(it);
        } else {
            ++it;
        }
    }
}

void PlayerAccountManager::HandleSceneLoaded(const std::string& sceneName) {
    if (sceneName == Settings::loginSceneName || sceneName == Settings::townSceneName)
        LoadCharacterAssets();
    else if (sceneName == Settings::runSceneName)
        ReleaseOtherClassAssets();
}

// Events.

void PlayerAccountManager::HandleGameEvent(std::string_view name) {
    if (name != Settings::sceneChanging) return;
    // Class requests made during the change have to wait for a fresh check. From the run scene the
    // released classes are requested again right away.
    CharacterAssetLoaded = false;
    if (Utils::InRunScene()) LoadCharacterAssets();
}

void PlayerAccountManager::HandleStoreEvent(const std::string& name) {
    if (name != Settings::loadFailed) return;
    // Nothing in this class clears the flag again, so loadFailed() stays true for the life of the
    // manager.
    loadFailed_ = true;
    Log::Error("Load failed event triggered");
    GameStaticEvents::InvokeGameEvent(Settings::loadFailed);
}

// Saving.

std::string PlayerAccountManager::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

// Saving also changes state: it can end the first start, unlock the warrior and update
// HasTowerSavedData.
void PlayerAccountManager::OnSaveInto(std::string& out) {
    // An empty run record to point at, so that towerSaveData is written even when there is no run.
    static const TowerSaveData kNoRun;
    const TowerSaveData* run = &kNoRun;
    if (Utils::InTownScene()) {
        FirstLoad = false;
    } else if (FirstLoad && unlockedCharacters.empty()) {
        Log::Info("First Load, unlocking warrior class");
        UnlockCharacter(warriorClassId);
        // Only a start with no class chosen takes the Warrior: a run already under way keeps its
        // class (and in the run scene the other classes are unloaded).
        if (!CurrentCharacter) SetCurrentCharacter(warriorClassId);
    }
    if (Utils::InRunScene()) {
        if (const TowerSaveManager* saves = TowerSaveManager::Instance()) {
            // Points at the tower manager's own record, which must stay unchanged until it is
            // written below. Copying its validSave makes the two flags that OnLoad compares agree.
            run = &saves->SaveTowerData();
            HasTowerSavedData = run->validSave;
        }
    } else if (Utils::InLoginScene() && HasTowerSavedData) {
        // A save on the title screen must not drop the run the player may still continue.
        run = &loadedRun_;
    }
    if (sandboxMode) Log::Info("Sandbox mode savefile");

    // PlayerAccountData's text, the run record written where it is kept rather than copied in.
    Engine::JsonWriter w(out);
    // OnLoad reads this text back into PlayerAccountData, so the keys must match its field names.
    // A new field belongs in both places.
    w.BeginObject();
    w.Key("unlockedCharacters");
    Engine::WriteJson(w, unlockedCharacters);
    w.Key("currentCharacterId");
    if (CurrentCharacter)
        w.String(CurrentCharacter->characterID);
    else
        w.Null();
    w.Key("tester");
    w.Bool(sandboxMode);
    w.Key("firstLoad");
    w.Bool(FirstLoad);
    w.Key("validSaveData");
    w.Bool(HasTowerSavedData);
    w.Key("townTutorialDone");
    w.Bool(TownTutorialDone);
    w.Key("towerTutorialDone");
    w.Bool(TowerTutorialDone);
    w.Key("towerSaveData");
    Engine::WriteJson(w, *run);
    w.EndObject();
}

void PlayerAccountManager::OnLoad(const std::string& text) {
    // Parsing into a local record keeps a bad text from half overwriting the account; on failure
    // only the offer to continue a run is withdrawn.
    PlayerAccountData record;
    std::string error;
    if (!Engine::FromJsonText(text, record, &error)) {
        Log::Error("Error loading Account Data: {}", error);
        HasTowerSavedData = false;
        Engine::SaveSystem::Raise(Engine::SaveSystem::kLoadFailed);
        return;
    }
    if (record.tester) Log::Info("Loading Tester Account Data");

    unlockedCharacters.clear();
    // Repeated ids collapse to the first, so Warrior, Mage, Warrior becomes Warrior, Mage. No
    // unlock events are raised for loaded classes.
    for (const std::string& id : record.unlockedCharacters)
        if (!IsCharacterUnlocked(id)) unlockedCharacters.push_back(id);
    FirstLoad = record.firstLoad;
    // Both flags must agree before a run is offered again.
    HasTowerSavedData = record.validSaveData && record.towerSaveData.validSave;
    TownTutorialDone = record.townTutorialDone;
    TowerTutorialDone = record.towerTutorialDone;
    loadedRun_ = HasTowerSavedData ? record.towerSaveData : TowerSaveData{};

    if (Utils::InRunScene()) {
        if (HasTowerSavedData)
            if (TowerSaveManager* saves = TowerSaveManager::Instance()) saves->LoadTowerData(record.towerSaveData);
    } else if (Utils::InTownScene()) {
        HasTowerSavedData = false;
    }
    // The event below can go out while the routine still waits for assets, so its listeners may
    // see the previous class or none.
    SetCurrentCharacter(record.currentCharacterId);
    GameStaticEvents::InvokeGameEvent(Settings::playerAccDataLoaded);
}

}  // namespace Duskreach::Foundation
