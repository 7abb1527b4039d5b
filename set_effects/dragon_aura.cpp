/*
 * Burns enemies near the player for a share of the player's maximum HP, at most once per enemy
 * within the contact cooldown. A routine calls Burn each frame and moves clock_, the effect's own
 * time, against which the entries in contacts_ expire. Game events stop the routine at the
 * player's death and start it again on revival. burning_ and the ring_ handle must change
 * together, so that one routine runs at a time.
 */
#include "set_effects/dragon_aura.h"

#include "combat/action_chain_manager.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetDragonAura::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearDragonAuraComponent>(user, "DragonAuraGearSet");
    if (!component) return;
    component->InitializeComponent(percentOfHp, contactCooldown, radius);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetDragonAura::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), percentOfHp, contactCooldown);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetDragonAura::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetDragonAura>();
    asset->ReadCommon(data);
    ReadMember(data, "percentOfHp", asset->percentOfHp);
    ReadMember(data, "contactCooldown", asset->contactCooldown);
    ReadMember(data, "radius", asset->radius);
    return asset;
}

void GearDragonAuraComponent::InitializeComponent(float percentOfHp, float contactCooldown, float radius) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    percentOfHp_ = percentOfHp / 100.f;
    contactCooldown_ = contactCooldown;
    radius_ = radius;
    contacts_.reserve(32);
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &GearDragonAuraComponent::OnGameEvent));
    // Set before the routine starts, because Burn does nothing while burning_ is false.
    burning_ = true;
    ring_ = Engine::Routines::Start(*this, Ring(this));
}

void GearDragonAuraComponent::OnGameEvent(std::string_view message) {
    if (message == "CharacterDeath") {
        burning_ = false;
        // clock_ advances only in the routine, so contact cooldowns stand still until the revival
        // instead of running out.
        ring_.Kill();
    } else if (message == "Revive" && !burning_) {
        burning_ = true;
        ring_ = Engine::Routines::Start(*this, Ring(this));
    }
}

Engine::Routine GearDragonAuraComponent::Ring(Engine::Handle<GearDragonAuraComponent> self) {
    while (self) {
        self->Burn();
        co_await Engine::NextFrame();
        if (self) self->clock_ += Engine::Time::deltaTime();
    }
}

void GearDragonAuraComponent::Burn() {
    Player::Character* c = character();
    Combat::EntityStats* player = playerStats();
    if (!burning_ || !c || !player || !c->health) return;
    // Expired contacts go first, so an enemy that stays in reach can burn again in this same
    // frame. A contact made at clock 10 with a cooldown of 0.5 is dropped on the first frame at
    // 10.5 or later.
    std::erase_if(contacts_, [this](const Contact& k) { return !k.enemy || k.until <= clock_; });
    const Combat::ConditionDamageHandler* own = player->conditionDamageHandler.get();
    const float burnBonus = own ? own->GetConditionDmgBonus(Combat::ConditionType::Burn) : 0.f;
    const Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance();
    // The factors multiply rather than add, and a missing chain manager counts as 1. With 2
    // percent of 1000 HP, chain 1.5, condition bonus 0.2 and the others 0, the damage is 20 * 1.5
    // * 1.2 = 36, the same for each enemy this frame.
    const double amount = static_cast<double>(percentOfHp_) * c->health->GetMaxHP() * (chain ? chain->GetChainModifier() : 1.f) *
                          (1.0 + player->GetCurrentStat(Combat::Stats::CONDITION_DMG_BONUS)) * (1.0 + burnBonus) *
                          (1.0 + player->GetCurrentStat(Combat::Stats::CONTACT_DAMAGE)) * (1.0 + player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE));
    const int damage = RoundHalfEven(amount);
    Engine::Handle<GearDragonAuraComponent> self(this);
    ForEnemiesWithin(c->object().position(), radius_, 64, [&](Combat::EnemyEntity& enemy) {
        // An earlier strike in this sweep may have removed the component, and contacts_ with it.
        if (!self) return;
        if (std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& k) { return k.enemy.get() == &enemy; })) return;
        // Entered before the strike, so the cooldown holds even if the strike does not land; the
        // chain below likewise grows by one either way.
        contacts_.push_back({&enemy, clock_ + contactCooldown_});
        look.Play(enemy.object().position());
        const Combat::DamageResult result(player, enemy.entityStats.get(), damage, Combat::DamageType::Burn, false, false, true);
        if (ApplyStrike(enemy, result, Player::PassiveCategory::None) && self) damageDealt_ += damage;
        if (Combat::ActionChainManager* chained = Combat::ActionChainManager::Instance()) chained->ActionChained(1);
    });
}

std::string GearDragonAuraComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_DragonAura_01", "Table_GearSets"), percentOfHp_ * 100.f, contactCooldown_);
    sb_ += '\n';
    sb_ += Engine::Format("\n{1}: {0}", Utils::FormatNumber100k(damageDealt_, 1), Utils::LocalizeString("GearSetDmgDealt", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
