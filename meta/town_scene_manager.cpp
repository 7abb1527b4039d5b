#include "meta/town_scene_manager.h"

#include "engine/save/save_system.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "meta/save_problem_notice.h"
#include "player/character.h"

#include <string>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void TownSceneManager::OnCreate() {
    Foundation::Singleton<TownSceneManager>::OnCreate();
    Foundation::townCharacterFinder = [] {
        const TownSceneManager* town = Instance();
        Player::Character* c = town ? town->_currentCharacter.get() : nullptr;
        return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
    };
}

void TownSceneManager::OnEnable() { Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &TownSceneManager::HandleGameEvent)); }

void TownSceneManager::OnStart() {
    // A failure seen before the town was reached still keeps the town from saving.
    if (Engine::SaveSystem::loadFailed()) ReportLoadFailed();
}

void TownSceneManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::loadFailed) ReportLoadFailed();
}

void TownSceneManager::ReportLoadFailed() {
    _loadFailed = true;
    if (reported_) return;
    reported_ = true;
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, std::string(SaveProblemNotice::kLoadFailedMessage));
}

}  // namespace Duskreach::Meta
