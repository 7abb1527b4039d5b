/*
 * Drives a spike field that is built switched off and can be activated again and again. Activation
 * stores the dealer and the parameters, then starts two routines side by side: one strikes and
 * waits, the other switches the object off after the duration. Switching off kills both, so the
 * field's duration also limits how many strikes happen. Each strike looks up the colliders anew,
 * so enemies may enter or leave between strikes.
 */
#include "passives/blessings/corruption_spikes.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/damage_source.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "passives/blessing_sound.h"

namespace Duskreach::Passives {

CorruptionSpikes& CorruptionSpikes::Make(Engine::World& world) {
    Engine::Object& o = world.CreateObject("CorruptionSpikes");
    auto& spikes = o.AddComponent<CorruptionSpikes>();
    spikes.layerMask = Engine::LayerMask::GetMask({"GroundHitbox"});
    Engine::Object& look = world.CreateObject("Spikes", &o);
    look.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Spikes", .shape = Engine::Shape::Diamond, .size = {2.f, 1.2f}, .color = {0.45f, 0.1f, 0.55f, 0.7f}},
        .sortingOrder = 3});
    spikes.look_ = &look;
    o.SetActive(false);
    return spikes;
}

void CorruptionSpikes::ActivateCorruptionSpikes(Combat::EntityStats* dd, const Combat::DamageParameters& param,
                                                std::shared_ptr<const Combat::ConditionParameters> condiParam, int hits,
                                                float interval) {
    dealer_ = dd;
    param_ = param;
    condiParam_ = std::move(condiParam);
    strikes_ = 0;
    // The sprite is 2 units wide at scale 1, so scaling by the radius makes its width the
    // diameter: a radius of 1.2 gives 2.4.
    if (Engine::Object* look = look_.get()) look->SetLocalScale({radius, radius, 1.f});
    object().SetActive(true);
    // Kills a strike routine left from an earlier activation, which would otherwise go on striking
    // beside the new one.
    damageCoroutine_.Kill();
    damageCoroutine_ = Engine::Routines::Start(*this, DamageRoutine(this, hits, interval));
    // The old timer has to go too, or it would switch the field off in the middle of the new run.
    disableCoroutine_.Kill();
    disableCoroutine_ = Engine::Routines::Start(*this, DisableRoutine(this, duration));
}

void CorruptionSpikes::Strike() {
    ++strikes_;
    Engine::Physics* physics = object().world().FindService<Engine::Physics>();
    if (!physics) return;
    const Engine::Vec3 at = object().position();
    const int found = physics->OverlapCircle({at.x, at.y}, radius, colliders_, layerMask);
    // Damage and events below can run code that removes this field; the loop tests the handle
    // before it touches a member again.
    Engine::Handle<CorruptionSpikes> self = this;
    for (int i = 0; i < found && self; ++i) {
        Engine::Collider* collider = colliders_[static_cast<std::size_t>(i)];
        ++sounds_;
        PlayBlessingSound(burstSfx, at);
        Combat::EntityStats* taker = nullptr;
        Combat::Health* health = nullptr;
        if (!collider || !Combat::DamageSource::CheckDamageable(*collider, true, taker, health)) continue;
        // Looked up on the object that owns the health, not on the collider's, so a hurtbox may
        // sit on another object than the enemy itself.
        Combat::EnemyEntity* enemy = health->object().GetComponent<Combat::EnemyEntity>();
        if (!enemy) continue;
        // Taken before the damage, because the hit may remove the enemy. It is tested after the
        // damage and again after the conditions, before each further use.
        Engine::Handle<Combat::EnemyEntity> struck = enemy;
        // Worked out per enemy, since the result depends on the taker's stats as well as the
        // dealer's.
        const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param_, dealer_.get(), taker);
        health->TakeDamage(result);
        if (!struck) continue;
        if (condiParam_)
            if (Combat::CombatEvents* events = struck->object().GetComponent<Combat::CombatEvents>())
                condiParam_->ApplyStateConditionEffect(events, dealer_.get());
        if (!struck) continue;
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(struck->AsEnemy(), result, Combat::ReactionType::None,
                                                              Player::PassiveCategory::OathOfTheCorrupted, Player::SkillAction::None);
    }
}

Engine::Routine CorruptionSpikes::DamageRoutine(Engine::Handle<CorruptionSpikes> self, int hits, float interval) {
    for (int i = 0; i < hits && self; ++i) {
        // Strikes first and waits after. With 5 hits, an interval of 0.4 s and a duration of 1.5
        // s, strikes fall at 0, 0.4, 0.8 and 1.2 s; the fifth, due at 1.6 s, is cut off by the
        // switch-off.
        self->Strike();
        co_await Engine::WaitSeconds(interval);
    }
}

Engine::Routine CorruptionSpikes::DisableRoutine(Engine::Handle<CorruptionSpikes> self, float duration) {
    co_await Engine::WaitSeconds(duration);
    if (self) self->object().SetActive(false);
}

}  // namespace Duskreach::Passives
