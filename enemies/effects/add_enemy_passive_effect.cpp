/*
 * Turns a configured category into one event on the acting enemy's combat hub, passing along only
 * the parameters that category uses. The fields must be read first, since both the start and the
 * preload choose by category. Completion is called whether or not an event went out.
 */
#include "enemies/effects/add_enemy_passive_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/projectile_data.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Enemies::Effects {

using Player::PassiveCategory;

void AddEnemyPassiveEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                        Abilities::AbilityEffects::EffectFinished finished) {
    Enemy* enemy = EnemyOf(data ? data->GetUser() : nullptr);
    if (enemy && enemy->combatEvents) {
        Combat::CombatEvents& hub = *enemy->combatEvents;
        switch (category) {
            case PassiveCategory::TwilightRift: hub.InvokeEnemyTwilightRiftActivatedEvent(waveParam); break;
            case PassiveCategory::ArtemisDescent: hub.InvokeEnemyArtemisDescentActivatedEvent(arrowParam, arrowNum); break;
            // The hub gets a raw pointer while this effect keeps its share of the ownership; the
            // pointer is null if no sword data was read.
            case PassiveCategory::EtherealSwords: hub.InvokeEnemyEthSwordsActivatedEvent(swordData.get(), swordsNum); break;
            // A category outside the three sends nothing and logs nothing.
            default: break;
        }
    } else {
        Engine::Log::Error("User is not an enemy");
    }
    if (finished) finished();
}

void AddEnemyPassiveEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "category", category);
    // The sword data is looked up by a string key. A missing or non-string value leaves the
    // pointer as it was, null by default, and the preload then skips it.
    if (auto it = data.find("swordData"); it != data.end() && it->is_string())
        swordData = Abilities::LoadProjectileData(it->get<std::string>());
    ReadMember(data, "swordsNum", swordsNum);
    ReadMember(data, "arrowParam", arrowParam);
    ReadMember(data, "arrowNum", arrowNum);
    ReadMember(data, "waveParam", waveParam);
}

void AddEnemyPassiveEffect::PreloadPoolableObjects() {
    switch (category) {
        // The waves and arrows are the enemy copies' own pieces: nothing to preload for them.
        case PassiveCategory::EtherealSwords:
            if (swordData) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(swordData->GetKey());
            break;
        default: break;
    }
}

}  // namespace Duskreach::Enemies::Effects
