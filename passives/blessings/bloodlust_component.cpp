/*
 * Turns a share of the damage done to enemies into life and mana while the player is hurt.
 * Initialisation subscribes to the damage event and copies the grade's numbers; from then on each
 * reported hit goes through the health, type and chance tests of the handler. A hit that passes is
 * announced as life steal, may give mana, and is summed into the totals that GetDescription
 * prints.
 */
#include "passives/blessings/bloodlust_component.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/bloodlust_passive.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void BloodlustComponent::InitialisePassiveAbility(const BloodlustPassive& passive) {
    character_ = Foundation::Utils::Character();
    // Another grade comes through here again; a second subscription would make each hit roll and
    // steal twice.
    if (!listening_) {
        listening_ = true;
        sb_.reserve(256);
        Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &BloodlustComponent::StaticEvents_OnEnemyDamaged));
    }
    triggerChance_ = passive.chanceToTrigger;
    omniSteal_ = passive.lifeStealPercent * 0.01f;
    activationSfx_ = passive.soundEffect;
}

void BloodlustComponent::StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result,
                                                     Combat::ReactionType, Player::PassiveCategory, Player::SkillAction) {
    Player::Character* character = character_.get();
    Combat::Health* health = character ? character->health.get() : nullptr;
    if (!health || health->GetHealthPercent() >= 1.f) return;
    // Drawn before the type test, so a hit refused for its type still uses up a random number,
    // while one at full health does not.
    const float draw = Engine::Random::Range(0.f, 100.f);
    // Damage over time never steals.
    const int type = static_cast<int>(result.damageType);
    if (type < 0 || type > 3 || draw > triggerChance_) return;
    // At 10 percent a hit of 240 gives 0.1 * 240 = 24 life.
    const int lifeStolen = Engine::RoundToInt(static_cast<double>(omniSteal_) * result.damageAmount);
    if (Combat::CombatEvents* events = character->combatEvents.get())
        events->InvokeLifeStealEvent(lifeStolen, health->GetHealthPercent(), Player::PassiveCategory::EssenceDrainer);
    // The cast cuts off the fraction: 24 life gives 2 mana, and 9 or less gives none.
    const int mana = static_cast<int>(static_cast<float>(lifeStolen) * 0.1f);
    if (mana > 0)
        if (Combat::Mana* m = character->mana.get()) m->GainMana(mana);
    hpRecovered_ += lifeStolen;
    mpRecovered_ += mana;
    PlayBlessingSound(activationSfx_, object().position());
}

std::string BloodlustComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_EssenceDrainer_01", "Table_Blessings"), triggerChance_,
                          omniSteal_ * 100.f);
    sb_ += '\n';
    // The labels are passed last, hence the crossed indices.
    sb_ += Engine::Format("\n{2}: {0}\n{3}: {1}", Foundation::Utils::FormatNumber10k(hpRecovered_, 1),
                          Foundation::Utils::FormatNumber10k(mpRecovered_, 1),
                          Foundation::Utils::LocalizeString("GearSetHealings", "Table_GearSets"),
                          Foundation::Utils::LocalizeString("GearSetMpRecover", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::Passives
