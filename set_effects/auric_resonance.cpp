/*
 * Answers critical basic attacks with an area strike based on the player's DEF. The asset carries
 * percentages as designers enter them; the component stores them as fractions and multiplies them
 * back for its text. OnEnemyDamaged filters the hits, starts the cooldown, activates the buffs and
 * then strikes around the enemy that was hit. The onCooldown_ flag links that handler to the
 * Cooldown routine, which sets it and later clears it.
 */
#include "set_effects/auric_resonance.h"

#include "combat/entity_stats.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetAuricResonance::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearAuricResonanceComponent>(user, "AuricResonanceGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant), true);
}

std::string GearSetAuricResonance::GetDescription() const {
    // The asset still holds percentages here, so they go into the text unscaled; the radius alone
    // is multiplied by 100.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), radius * 100.f, baseDamage,
                                 defBaseMultiplier, multiplier) +
           "\n" + onCritBuffs.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetAuricResonance::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetAuricResonance>();
    asset->ReadCommon(data);
    ReadMember(data, "onCritBuffs", asset->onCritBuffs);
    ReadMember(data, "baseDamage", asset->baseDamage);
    ReadMember(data, "defBaseMultiplier", asset->defBaseMultiplier);
    ReadMember(data, "multiplier", asset->multiplier);
    ReadMember(data, "radius", asset->radius);
    ReadMember(data, "cooldown", asset->cooldown);
    return asset;
}

void GearAuricResonanceComponent::InitializeComponent(const GearSetAuricResonance& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    onCritBuffs_ = asset.onCritBuffs;
    baseDamage_ = asset.baseDamage;
    // Percent to fraction: the defaults 50 and 80 become 0.5 and 0.8.
    defBaseDamage_ = asset.defBaseMultiplier / 100.f;
    multiplier_ = asset.multiplier / 100.f;
    radius_ = asset.radius;
    cooldown_ = asset.cooldown;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearAuricResonanceComponent::OnEnemyDamaged));
}

void GearAuricResonanceComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                                 Player::PassiveCategory category, Player::SkillAction action) {
    // Damage tagged DiscardDamage is refused here, which keeps the shockwave's own hits from
    // setting off another one.
    if (onCooldown_ || category == Player::PassiveCategory::DiscardDamage || !result.isCritical) return;
    if (action != Player::SkillAction::NormalAttack && action != Player::SkillAction::LastComboAttack) return;
    Combat::EnemyEntity* struck = EnemyOf(result.target.get());
    // Checked before the cooldown starts, so a hit without an enemy entity does not use it up.
    if (!struck) return;
    // A timer left from before could otherwise clear the flag in the middle of the new cooldown.
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, Cooldown(this));
    Player::Character* c = character();
    // Activated before the stats are read below, so a buff that raises them at once already counts
    // for this shockwave.
    if (c) onCritBuffs_.ActivateEffects(c);
    Combat::EntityStats* player = playerStats();
    Combat::DamageParameters param;
    // With the defaults and 100 DEF this is 100 * 0.5 + 20 = 70; without player stats the flat 20
    // remains.
    param.baseDamage = (player ? player->GetCurrentStat(Combat::Stats::DEF) : 0.f) * defBaseDamage_ + static_cast<float>(baseDamage_);
    param.damageType = Combat::DamageType::Physical;
    param.damageVariance = 0.1f;
    // The stat bonuses are added to the multiplier, not multiplied with it: 0.8 with 0.1 contact
    // and 0.2 skill damage gives 1.1.
    param.multiplier = multiplier_ + (player ? player->GetCurrentStat(Combat::Stats::CONTACT_DAMAGE) + player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f);
    // Tested before counting, in case a strike leads to the removal of this component while the
    // loop is still running.
    Engine::Handle<GearAuricResonanceComponent> self(this);
    look.Play(struck->object().position(), radius_);
    ForEnemiesWithin(struck->object().position(), radius_, GearSetAuricResonance::kTargets, [&](Combat::EnemyEntity& enemy) {
        const int dealt = Strike(param, player, enemy, Player::PassiveCategory::DiscardDamage);
        if (self && dealt) self->Count(dealt);
    });
}

Engine::Routine GearAuricResonanceComponent::Cooldown(Engine::Handle<GearAuricResonanceComponent> self) {
    self->onCooldown_ = true;
    co_await Engine::WaitSeconds(self->cooldown_);
    // The component may be gone after the wait; then there is no flag left to clear.
    if (self) self->onCooldown_ = false;
}

std::string GearAuricResonanceComponent::GetDescription() {
    // The stored fractions are turned back into percent, so 0.5 shows as 50.
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_AuricResonance_01", "Table_GearSets"), radius_ * 100.f, baseDamage_,
                         defBaseDamage_ * 100.f, multiplier_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
