/*
 * Heals the player and restores mana by a flat amount plus a percentage of the maximum.
 * StartEffect hands a copy of the step to Tick, which calls Apply once or repeatedly; Apply asks
 * HealAmount and ManaAmount for the sums. Completion is reported without waiting for the ticks.
 */
#include "abilities/effects/apply_attribute_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/player_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

// Reads the maxima on every call, so a maximum that changes between ticks changes the next amount.
// Health and mana are independent, and a missing component skips only its own part.
void Apply(const ApplyAttributeEffect& effect, Combat::PlayerEntity& player) {
    if (effect.healOnCast)
        if (Combat::Health* health = player.health.get())
            health->Heal(static_cast<float>(effect.HealAmount(health->GetMaxHP())), Combat::HealType::HealFromAbility);
    if (effect.gainManaOnCast)
        if (Combat::Mana* mana = player.mana.get()) mana->GainMana(effect.ManaAmount(mana->GetMaxMp()));
}

// The effect's values are copied in: the asset may change while the ticks run.
Engine::Routine Tick(ApplyAttributeEffect effect, Engine::Handle<Combat::PlayerEntity> player) {
    // A tick rate of 0 or less would never move the elapsed time on: one application instead.
    if (!effect.overtime || effect.tickRate <= 0.f) {
        if (player) Apply(effect, *player);
        co_return;
    }
    // The first tick lands at once and the end is exclusive: duration 3 at rate 1 applies at 0, 1
    // and 2. A duration of 0 applies nothing.
    for (float elapsed = 0.f; elapsed < effect.duration; elapsed += effect.tickRate) {
        // The player may have gone during the wait.
        if (!player) co_return;
        Apply(effect, *player);
        co_await Engine::WaitSeconds(effect.tickRate);
    }
}

}  // namespace

int ApplyAttributeEffect::HealAmount(int maxHp) const {
    // The percentage part is cut to a whole number before the base is added: base 10 plus 15
    // percent of 250 is 10 + 37, so 47.
    return baseHealAmount + static_cast<int>(percentageOfHealth / 100.f * static_cast<float>(maxHp));
}

int ApplyAttributeEffect::ManaAmount(int maxMp) const {
    return baseManaAmount + static_cast<int>(percentageOfMana / 100.f * static_cast<float>(maxMp));
}

void ApplyAttributeEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    if (player) {
        // Only warns; Tick handles the same case by applying once.
        if (overtime && tickRate <= 0.f) Engine::Log::Warning("ApplyAttributeEffect: a tick rate of {} applies once.", tickRate);
        Engine::Routines::Start(*user, Tick(*this, Engine::Handle<Combat::PlayerEntity>(player)));
    }
    if (finished) finished();
}

void ApplyAttributeEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "overtime", overtime);
    ReadMember(data, "duration", duration);
    ReadMember(data, "tickRate", tickRate);
    ReadMember(data, "healOnCast", healOnCast);
    ReadMember(data, "baseHealAmount", baseHealAmount);
    ReadMember(data, "percentageOfHealth", percentageOfHealth);
    ReadMember(data, "gainManaOnCast", gainManaOnCast);
    ReadMember(data, "baseManaAmount", baseManaAmount);
    ReadMember(data, "percentageOfMana", percentageOfMana);
}

}  // namespace Duskreach::Abilities::AbilityEffects
