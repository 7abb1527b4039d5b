#include "player/character.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/text/format.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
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
    if (Combat::Experience* experience = character->experience.get()) experience->SetExpPoint(data.characterExp);
    if (Combat::EntityStats* stats = character->entityStats.get()) stats->RecalculateLevel();
    if (character->skillManager) character->skillManager->SetAvailableSkillUpgrades(data.availableSkillUpgrades);
    GameStaticEvents::InvokeGameEvent(Settings::characterRunData);
    co_await Engine::WaitFrames(2);
    if (!character) co_return;
    if (Combat::Health* health = character->health.get()) health->SetCurrentHp(std::max(data.hp, 1));
    if (Combat::Mana* mana = character->mana.get()) mana->SetCurrentMp(data.mp);
}

}  // namespace

void Character::OnCreate() {
    Engine::Object& self = object();
    if (!combatEvents) combatEvents = self.GetComponent<Combat::CombatEvents>();
    if (!characterEvents) characterEvents = self.GetComponent<CharacterEvents>();
    if (!playerController) playerController = self.GetComponent<PlayerController>();
    if (!entityStats) entityStats = self.GetComponent<Combat::EntityStats>();
    if (!health) health = self.GetComponent<Combat::Health>();
    if (!mana) mana = self.GetComponent<Combat::Mana>();
    if (!experience) experience = self.GetComponent<Combat::Experience>();
    if (!skillManager) skillManager = self.GetComponent<CharacterSkillManager>();
}

void Character::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &Character::HandleGameEvent));
    if (Combat::CombatEvents* hub = combatEvents.get()) Keep(hub->OnTakeDamage.Subscribe(this, &Character::HandleTakeDamage));
}

void Character::InitializeCharacter(const CharacterDetailsSO& details) {
    characterDetails = &details;
    if (Combat::EntityStats* stats = entityStats.get()) {
        stats->InitializeEntityStats(details.statProgression.get(), 1);
        if (Combat::Health* h = health.get()) {
            h->SetHealth(Engine::RoundToInt(stats->GetStat(Combat::Stats::HP, stats->GetLevel())));
            h->SetHealthRegen(stats->GetStat(Combat::Stats::HP_REGEN, stats->GetLevel()));
        }
        if (Combat::Mana* m = mana.get()) {
            m->SetMpPoints(Engine::RoundToInt(stats->GetStat(Combat::Stats::MP, stats->GetLevel())));
            m->SetMpRegen(stats->GetStat(Combat::Stats::MP_REGEN, stats->GetLevel()));
        }
    }
    if (auto* combat = object().GetComponent<Combat::CombatEntity>())
        combat->InitializeCombatEntity(details.attackCombos, details.comboResetTimer, details.autoRange, details.actionCompleteTimer);
}

CharacterRunData Character::SaveCharacterRunData() const {
    CharacterRunData data = carried_;
    if (const Combat::Experience* e = experience.get()) data.characterExp = e->GetExpPoint();
    if (const Combat::Health* h = health.get()) data.hp = h->GetCurrentHp();
    if (const Combat::Mana* m = mana.get()) data.mp = m->GetCurrentMp();
    if (skillManager) data.availableSkillUpgrades = skillManager->availableSkillUpgrades();
    return data;
}

void Character::LoadCharacterRunData(const CharacterRunData& data) {
    carried_ = data;
    Engine::Routines::Start(*this, LoadCharacterState(this, data));
}

void Character::HandleTakeDamage(float, int currentHealth, const Combat::DamageResult&) {
    // The player's death: the run controller hears it on the destruction event.
    if (currentHealth <= 0)
        if (Combat::CombatEvents* hub = combatEvents.get()) hub->InvokeDestroyEvent(true, 0);
}

void Character::HandleGameEvent(std::string_view name) {
    if (name != Settings::characterRevive) return;
    if (Combat::Health* h = health.get()) h->CharacterRevived();
    if (playerController) playerController->SetEnableCharacter(true);
}

}  // namespace Duskreach::Player
