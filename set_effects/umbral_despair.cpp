/*
 * Marks the spot where the player strikes an enemy and lets it explode after a delay.
 * OnEnemyDamaged starts the optional damage zone there, then an Explosion routine that waits out
 * the zone, and a Cooldown that holds back the next one. The explosion's hits carry their own
 * category and return through the same event, which is how they reach the totals. All routines
 * test their handle after waiting, as the component may be gone.
 */
#include "set_effects/umbral_despair.h"

#include "combat/enemy_entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetUmbralDespair::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearUmbralDespairComponent>(user, "GearUmbralDespairComponent");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetUmbralDespair::GetDescription() const {
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), cooldown) + "\n";
    // The zone is optional, so its text is added only when one was read.
    if (damageZoneEffect) text += damageZoneEffect->GetDescription() + "\n";
    return text;
}

std::shared_ptr<const Gear::GearSetAbility> GearSetUmbralDespair::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetUmbralDespair>();
    asset->ReadCommon(data);
    ReadMember(data, "zoneDuration", asset->zoneDuration);
    ReadMember(data, "explosionRadius", asset->explosionRadius);
    ReadMember(data, "umbralParam", asset->umbralParam);
    ReadMember(data, "cooldown", asset->cooldown);
    // Only a JSON object creates a zone. With none, the component falls back on zoneDuration and
    // explosionRadius.
    if (auto it = data.find("damageZoneEffect"); it != data.end() && it->is_object()) {
        asset->damageZoneEffect = std::make_shared<Abilities::AbilityEffects::AddDamageZoneSkillEffect>();
        asset->damageZoneEffect->ReadFields(*it);
    }
    return asset;
}

void GearUmbralDespairComponent::InitializeComponent(const GearSetUmbralDespair& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    initialized_ = true;
    character_ = Foundation::Utils::Character();
    // Points to the asset's own effect and does not copy it.
    zone_ = asset.damageZoneEffect;
    zoneDuration_ = asset.zoneDuration;
    explosionRadius_ = asset.explosionRadius;
    umbralParam_ = asset.umbralParam;
    cooldown_ = asset.cooldown;
    // The zone needs this data to start. Without a character it stays empty, and a strike then
    // leads to the explosion alone.
    if (Player::Character* c = character()) data_ = std::make_shared<Abilities::AbilityData>(&c->object());
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearUmbralDespairComponent::OnEnemyDamaged));
}

void GearUmbralDespairComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                                Player::PassiveCategory category, Player::SkillAction action) {
    // Comes before the filters below, because explosion hits must be counted even while the
    // cooldown runs.
    if (category == Player::PassiveCategory::UmbralDespair) Count(result.damageAmount);
    const int a = static_cast<int>(action);
    // Only actions numbered 0 to 2 open a zone, and only once set-up has finished and no cooldown
    // is running.
    if (a < 0 || a > 2 || onCooldown_ || !initialized_) return;
    Combat::EnemyEntity* struck = EnemyOf(result.target.get());
    if (!struck) return;
    // The position is fixed now, so the explosion stays here even if the enemy walks off or dies.
    const Engine::Vec3 at = struck->object().position();
    // One radius serves both the zone's width and the explosion, so the two cover the same area.
    const float radius = zone_ ? zone_->GetPullRadius() : explosionRadius_;
    if (zone_ && data_) {
        // The same data object is reused for each zone, so point and width must be set before
        // StartEffect.
        data_->targetPoint = at;
        data_->abilityWidth = radius;
        zone_->StartEffect(data_, nullptr);
    }
    // No handle is kept, so a new cooldown does not cancel a pending explosion. If the cooldown is
    // shorter than the wait, several can be pending at once.
    Engine::Routines::Start(*this, Explosion(this, at, zone_ ? zone_->GetZoneDuration() : zoneDuration_, radius));
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, Cooldown(this));
}

Engine::Routine GearUmbralDespairComponent::Explosion(Engine::Handle<GearUmbralDespairComponent> self, Engine::Vec3 at, float duration, float radius) {
    co_await Engine::WaitSeconds(duration);
    // Added to the first wait: a zone of 3 seconds explodes at 3 seconds plus this delay.
    co_await Engine::WaitSeconds(GearSetUmbralDespair::kExplosionDelay);
    if (!self) co_return;
    Combat::EntityStats* player = self->playerStats();
    // Made once at the moment of the explosion, so all its targets share the stats the player has
    // then.
    const Combat::DamageParameters param = SkillDamageCopy(self->umbralParam_, player);
    // The totals count these through the hits' own category.
    self->look.Play(at, radius);
    // Takes at most kTargets enemies around the stored spot, not around the player.
    ForEnemiesWithin(at, radius, GearSetUmbralDespair::kTargets,
                     [&](Combat::EnemyEntity& enemy) { Strike(param, player, enemy, Player::PassiveCategory::UmbralDespair); });
}

Engine::Routine GearUmbralDespairComponent::Cooldown(Engine::Handle<GearUmbralDespairComponent> self) {
    self->onCooldown_ = true;
    self->currentCooldown_ = self->cooldown_;
    // Counts down by frame time, and a cooldown of zero or less ends without waiting.
    while (self && self->currentCooldown_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCooldown_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCooldown_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearUmbralDespairComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_UmbralDespair_01", "Table_GearSets"), cooldown_);
    sb_ += '\n';
    sb_ += TotalLines();
    sb_ += '\n';
    return sb_;
}

}  // namespace Duskreach::SetEffects
