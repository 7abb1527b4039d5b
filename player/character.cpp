#include "player/character.h"

#include "engine/object.h"
#include "engine/routine_scheduler.h"
#include "foundation/game_static_events.h"
#include "foundation/settings.h"
#include "player/character_details_so.h"
#include "player/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <algorithm>

namespace Duskreach::Player {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

Engine::Routine LoadCharacterState(Engine::Handle<Character> character, CharacterRunData data) {
    co_await Engine::NextFrame();
    if (!character) co_return;
    if (character->skillManager) character->skillManager->SetAvailableSkillUpgrades(data.availableSkillUpgrades);
    GameStaticEvents::InvokeGameEvent(Settings::characterRunData);
    co_await Engine::WaitFrames(2);
    if (!character) co_return;
    // Hit points and mana go back to the vitals once those are on the character.
}

}  // namespace

void Character::OnCreate() {
    Engine::Object& self = object();
    if (!characterEvents) characterEvents = self.GetComponent<CharacterEvents>();
    if (!playerController) playerController = self.GetComponent<PlayerController>();
    if (!skillManager) skillManager = self.GetComponent<CharacterSkillManager>();
}

void Character::OnEnable() { GameStaticEvents::OnGameEvent.Subscribe(this, &Character::HandleGameEvent); }

void Character::OnDisable() { GameStaticEvents::OnGameEvent.Unsubscribe(this, &Character::HandleGameEvent); }

void Character::InitializeCharacter(const CharacterDetailsSO& details) { characterDetails = &details; }

CharacterRunData Character::SaveCharacterRunData() const {
    CharacterRunData data = carried_;
    if (skillManager) data.availableSkillUpgrades = skillManager->availableSkillUpgrades();
    return data;
}

void Character::LoadCharacterRunData(const CharacterRunData& data) {
    carried_ = data;
    carried_.hp = std::max(data.hp, 1);
    Engine::Routines::Start(*this, LoadCharacterState(this, data));
}

void Character::HandleGameEvent(std::string_view name) {
    if (name == Settings::characterRevive) {
        if (playerController) playerController->SetEnableCharacter(true);
    }
}

}  // namespace Duskreach::Player
