/*
 * Makes the player's reactions build stacks that restore mana, raise its maximum and strengthen a
 * delayed burst. OnReactionTriggered updates stacks and mana at once and starts a Burst routine,
 * which reads the stacks only when its wait is over. Maximum mana is changed through a permanent
 * stat event, so the component records its own share in totalMpAdded_. That record lets UndoEffect
 * take the share away and LoadPassiveData bring it back without adding it twice.
 */
#include "set_effects/azure_sky.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/mana.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

namespace {
// Changes maximum mana by raising the stat event; a negative amount takes mana away. A zero
// amount, or a character without combat events, raises nothing.
void AddMaxMana(Player::Character* character, int amount) {
    if (!character || amount == 0) return;
    if (Combat::CombatEvents* events = character->combatEvents.get())
        events->InvokePermanentStatAddedEvent(Combat::Stats::MP, static_cast<float>(amount));
}
}  // namespace

void GearSetAzureSky::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearAzureSkyComponent>(user, "AzureSkyGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Stacking), true);
}

std::string GearSetAzureSky::GetDescription() const {
    // The multipliers are still percentages in the asset and are printed as they are.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), azureBurstRadius * 100.f,
                                 azureBurstParamBase, azureBurstParamMultiplier, additionalMpAdded, azureStackMultiplier);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetAzureSky::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetAzureSky>();
    asset->ReadCommon(data);
    ReadMember(data, "azureBurstParamBase", asset->azureBurstParamBase);
    ReadMember(data, "azureBurstParamMultiplier", asset->azureBurstParamMultiplier);
    ReadMember(data, "azureStackMultiplier", asset->azureStackMultiplier);
    ReadMember(data, "additionalMpAdded", asset->additionalMpAdded);
    ReadMember(data, "azureBurstRadius", asset->azureBurstRadius);
    return asset;
}

void GearAzureSkyComponent::InitializeComponent(const GearSetAzureSky& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    // Marks that this component may change maximum mana; LoadPassiveData and UndoEffect leave the
    // stat alone without it.
    active_ = true;
    character_ = Foundation::Utils::Character();
    burstBase_ = asset.azureBurstParamBase;
    burstMultiplier_ = asset.azureBurstParamMultiplier / 100.f;
    stackMultiplier_ = asset.azureStackMultiplier / 100.f;
    additionalMpAdded_ = asset.additionalMpAdded;
    burstRadius_ = asset.azureBurstRadius;
    Keep(Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearAzureSkyComponent::OnReactionTriggered));
}

void GearAzureSkyComponent::LoadPassiveData(int value1, int value2, int value3, int value4) {
    SetEffectComponent::LoadPassiveData(value1, value2, value3, value4);
    // The order matches GetPassiveData: the third value is the added mana, the fourth the stacks.
    currentStacks_ = value4;
    // The maximum mana the stacks had added is given back; removal took it away.
    if (active_) AddMaxMana(character(), value3 - totalMpAdded_);
    totalMpAdded_ = value3;
}

void GearAzureSkyComponent::UndoEffect() {
    // Takes back what the stacks added; clearing the flag next keeps a second call from
    // subtracting it again.
    if (active_) AddMaxMana(character(), -totalMpAdded_);
    active_ = false;
}

int GearAzureSkyComponent::BurstBase() const {
    const Player::Character* c = character();
    const Combat::Mana* mana = c ? c->mana.get() : nullptr;
    // Grows with maximum mana: at the defaults and 100 maximum mana, 20 + 0.02 * 100 * 100 = 220.
    // Rounding absorbs the small float error in the product, and missing mana data counts as 0.
    return burstBase_ + RoundHalfEven(static_cast<double>(stackMultiplier_) * (mana ? mana->GetMaxMp() : 0) * 100.0);
}

void GearAzureSkyComponent::OnReactionTriggered(const Combat::Reaction*, Combat::EntityStats* applier, Combat::EntityStats* target) {
    if (!IsPlayer(applier) || !target) return;
    // Raised first, so the very first reaction already restores mana with one stack.
    ++currentStacks_;
    Player::Character* c = character();
    // Recovery is stacks times missing mana times 0.005: 10 stacks with 100 missing give 5. It
    // comes before the maximum is raised, so the new mana does not count as missing.
    if (Combat::Mana* mana = c ? c->mana.get() : nullptr)
        mana->GainMana(RoundHalfEven(static_cast<double>(currentStacks_) * (mana->GetMaxMp() - mana->GetCurrentMp()) * GearSetAzureSky::kMpRecoveryDamp));
    AddMaxMana(c, additionalMpAdded_);
    // Must grow along with the stat, because removal and the saved counters rely on this sum.
    totalMpAdded_ += additionalMpAdded_;
    Engine::Routines::Start(*this, Burst(this, target->object().position()));
}

Engine::Routine GearAzureSkyComponent::Burst(Engine::Handle<GearAzureSkyComponent> self, Engine::Vec3 at) {
    co_await Engine::WaitSeconds(GearSetAzureSky::kBurstDelay);
    if (!self) co_return;
    Combat::EntityStats* player = self->playerStats();
    Combat::DamageParameters param;
    // Computed after the delay, so it includes the maximum mana gained from this reaction and from
    // later ones during the wait.
    param.baseDamage = static_cast<float>(self->BurstBase());
    param.damageType = Combat::DamageType::Magical;
    param.damageVariance = 0.1f;
    // The stacks are read here too: at the defaults, 5 stacks give 0.6 + 0.02 * 5 = 0.7, plus the
    // player's skill damage.
    param.multiplier = self->burstMultiplier_ + self->stackMultiplier_ * static_cast<float>(self->currentStacks_) +
                       (player ? player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f);
    self->look.Play(at, self->burstRadius_);
    ForEnemiesWithin(at, self->burstRadius_, GearSetAzureSky::kTargets, [&](Combat::EnemyEntity& enemy) {
        const int dealt = Strike(param, player, enemy, Player::PassiveCategory::None);
        // The handle is tested again for each hit, since a strike may have consequences that
        // remove the component.
        if (self && dealt) self->Count(dealt);
    });
}

std::string GearAzureSkyComponent::GetDescription() {
    // Shows the multiplier with the current stacks but without the player's skill damage, which
    // Burst adds on top.
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_AzureSky_02", "Table_GearSets"), currentStacks_, burstRadius_ * 100.f, BurstBase(),
                         (burstMultiplier_ + stackMultiplier_ * static_cast<float>(currentStacks_)) * 100.f, totalMpAdded_);
    sb_ += '\n';
    sb_ += TotalLines("\n{1}: <color=#FFB51F>{0}</color>");
    return sb_;
}

}  // namespace Duskreach::SetEffects
