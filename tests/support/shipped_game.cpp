/*
 * Keeps one game world at a time on a save file in a temporary folder, and steers it by loading
 * scenes and setting the account singleton. EnterTitle comes first, because a run needs the class
 * assets it waits for. From there LoadRun starts a chosen class, while Restart followed by
 * ContinueRun picks up a saved one.
 */
#include "support/shipped_game.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "assembly/game_scenes.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Testing {

ShippedGame::ShippedGame() {
    Engine::Assets::Reset();
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile(folder_ / "save.json");
    world_ = std::make_unique<Engine::World>();
    Foundation::GameScenes::Register(*world_);
}

ShippedGame::~ShippedGame() {
    // The world goes while the store and assets it was built on are still set up. The path is
    // dropped before folder_, destroyed after this body, takes the file with it.
    Close();
    Engine::SaveSystem::SetFile({});
    Engine::SaveSystem::Reset();
    Engine::Assets::Reset();
}

bool ShippedGame::EnterTitle() {
    Foundation::PlayerAccountManager& account = Foundation::PlayerAccountManager::Instance();
    world_->scenes().Load(Foundation::Settings::loginSceneName);
    for (int i = 0; i < 10 && !account.CharacterAssetLoaded; ++i) world_->Step(kFrame);
    // A returning player: the tower's and the town's tours are not offered.
    account.TowerTutorialDone = true;
    account.TownTutorialDone = true;
    return account.CharacterAssetLoaded;
}

void ShippedGame::LoadRun(std::string_view className, int startFloor) {
    Foundation::PlayerAccountManager& account = Foundation::PlayerAccountManager::Instance();
    account.ChangeCharacter(std::string(className));
    account.SetDungeonLevel(startFloor);
    world_->scenes().Load(Foundation::Settings::runSceneName);
}

void ShippedGame::Close() { world_.reset(); }

void ShippedGame::Restart() {
    // Assigning over a live world would build the new one before the old one ended, so the old one
    // goes first.
    Close();
    Engine::SaveSystem::Reset();
    Engine::Assets::Reset();
    Engine::SaveSystem::SetFile(folder_ / "save.json");
    world_ = std::make_unique<Engine::World>();
    Foundation::GameScenes::Register(*world_);
}

bool ShippedGame::ContinueRun() {
    Foundation::PlayerAccountManager& account = Foundation::PlayerAccountManager::Instance();
    world_->scenes().Load(Foundation::Settings::loginSceneName);
    Engine::SaveSystem::Load();
    // At most 600 frames, 10 seconds of game time, for both the assets and the current character.
    for (int i = 0; i < 600 && !(account.CharacterAssetLoaded && account.CurrentCharacter); ++i) world_->Step(kFrame);
    if (!Foundation::PlayerAccountManager::Instance().HasTowerSavedData) return false;
    world_->scenes().Load(Foundation::Settings::runSceneName);
    return true;
}

}  // namespace Duskreach::Testing
