/*
 * Answers a critical physical hit with a series of slashes on the enemies around the one struck.
 * The component listens to the global enemy-damaged event, filters the hit, starts its cooldown
 * and then launches one Slash routine per enemy found in the radius. These routines run side by
 * side and independently of the cooldown routine, sharing the component's parameters and its
 * damage count.
 */
#include "set_effects/infinity_edge.h"

#include "combat/enemy_entity.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetInfinityEdge::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearInfinityEdgeComponent>(user, "GearInfinityEdgeComponent");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetInfinityEdge::GetDescription() const {
    // The radius is multiplied by 100 for the text, so 1.5 is shown as 150.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), damageInstances, radius * 100.f, cooldown) +
           "\n" + damageParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetInfinityEdge::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetInfinityEdge>();
    asset->ReadCommon(data);
    ReadMember(data, "damageParameters", asset->damageParameters);
    ReadMember(data, "radius", asset->radius);
    ReadMember(data, "damageInstances", asset->damageInstances);
    ReadMember(data, "cooldown", asset->cooldown);
    return asset;
}

void GearInfinityEdgeComponent::InitializeComponent(const GearSetInfinityEdge& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    damageParameters_ = asset.damageParameters;
    radius_ = asset.radius;
    damageInstances_ = asset.damageInstances;
    cooldown_ = asset.cooldown;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearInfinityEdgeComponent::OnEnemyDamaged));
}

void GearInfinityEdgeComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                               Player::PassiveCategory category, Player::SkillAction) {
    // Refusing DiscardDamage is what stops a chain: the slashes carry that category, so a critical
    // slash cannot set off another round.
    if (onCooldown_ || result.damageType != Combat::DamageType::Physical || category == Player::PassiveCategory::DiscardDamage ||
        !result.isCritical)
        return;
    Combat::EnemyEntity* struck = EnemyOf(result.target.get());
    // The cooldown is spent after this test, so a hit whose target is no enemy entity costs
    // nothing.
    if (!struck) return;
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, Cooldown(this));
    // The circle is centred on the struck enemy, not on the player, and kTargets is passed as the
    // limit on targets.
    ForEnemiesWithin(struck->object().position(), radius_, GearSetInfinityEdge::kTargets,
                     [&](Combat::EnemyEntity& enemy) { Engine::Routines::Start(*this, Slash(this, &enemy)); });
}

Engine::Routine GearInfinityEdgeComponent::Slash(Engine::Handle<GearInfinityEdgeComponent> self, Engine::Handle<Combat::EnemyEntity> target) {
    // The parameters are taken once, before the first wait, so the slashes of one run share the
    // same copy even if the player's stats change meanwhile.
    const Combat::DamageParameters param = SkillDamageCopy(self->damageParameters_, self->playerStats());
    // With the default values the three slashes land at about 0.2 s, 0.367 s and 0.534 s after the
    // hit.
    co_await Engine::WaitSeconds(GearSetInfinityEdge::kSlashStartDelay);
    for (int i = 0; self && i < self->damageInstances_; ++i) {
        // Every slash asks: the enemy may have died under the last one or elsewhere.
        if (!Alive(target.get())) co_return;
        self->look.Play(target->object().position());
        // The handle is tested again after the strike, since dealing damage can have consequences
        // that reach this component. A strike that dealt 0 is not counted.
        if (const int dealt = Strike(param, self->playerStats(), *target, Player::PassiveCategory::DiscardDamage); dealt && self)
            self->Count(dealt);
        co_await Engine::WaitSeconds(GearSetInfinityEdge::kSlashGap);
    }
}

Engine::Routine GearInfinityEdgeComponent::Cooldown(Engine::Handle<GearInfinityEdgeComponent> self) {
    self->onCooldown_ = true;
    self->currentCooldownTime_ = self->cooldown_;
    // Both the component's life and the remaining time are tested after each frame; onCooldown_ is
    // released once the time has run out.
    while (self && self->currentCooldownTime_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCooldownTime_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCooldownTime_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearInfinityEdgeComponent::GetDescription() {
    // The numbers come from the component's own copies, followed by the lines for the totals it
    // has gathered.
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_InfinityEdge_01", "Table_GearSets"), damageInstances_, radius_ * 100.f, cooldown_);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
