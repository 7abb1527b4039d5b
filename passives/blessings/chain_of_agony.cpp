/*
 * Builds a damage strip and runs its throws. Make assembles the collider, damage source and sprite
 * once and returns the object switched off; ThrowChainOfAgony loads the damage for one throw and
 * starts the timer that switches the object off again. Switching it on is left to the caller.
 */
#include "passives/blessings/chain_of_agony.h"

#include "combat/damage_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "passives/blessing_hit.h"
#include "passives/blessing_sound.h"

namespace Duskreach::Passives {

namespace {
constexpr float kWidth = 0.35f;
}

ChainOfAgony& ChainOfAgony::Make(Engine::World& world, float length) {
    Engine::Object& o = world.CreateObject("ChainOfAgony");
    o.SetLayer(Engine::LayerMask::NameToLayer("Projectile"));
    // The box is centred half its length ahead, so it begins at the object's origin and turns
    // about that end: a length of 4 covers local x from 0 to 4.
    o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {length, kWidth}, .offset = {length * 0.5f, 0.f}, .isTrigger = true});
    auto& source = o.AddComponent<Combat::DamageSource>();
    source.collideGroundHitbox = true;
    Engine::Object& look = world.CreateObject("Links", &o);
    look.SetLocalPosition({length * 0.5f, 0.f, 0.f});
    look.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Links", .shape = Engine::Shape::Box, .size = {length, kWidth * 0.6f}, .color = {0.55f, 0.1f, 0.2f, 0.9f}},
        .sortingOrder = 8});
    auto& chain = o.AddComponent<ChainOfAgony>();
    chain.damageSource_ = &source;
    o.SetActive(false);
    return chain;
}

void ChainOfAgony::ThrowChainOfAgony(Combat::EntityStats* dd, const Combat::DamageParameters& param,
                                     std::shared_ptr<const Combat::ConditionParameters> condiParam,
                                     const Abilities::ImpactEffectSO* chainImpact) {
    if (Combat::DamageSource* source = damageSource_.get()) {
        source->SetDamageData(dd, BlessingDamageCopy(param, dd), true);
        source->SetConditionParameters(std::move(condiParam));
        source->SetImpactEffect(chainImpact);
        source->SetPassiveCategory(Player::PassiveCategory::ChainsOfAgony);
    }
    PlayBlessingSound(chainLaunchSfx);
    // A chain thrown again while still out drops its old timer; otherwise a second throw after 0.2
    // s would end 0.15 s later instead of lasting the full 0.35 s.
    disableCoroutine_.Kill();
    disableCoroutine_ = Engine::Routines::Start(*this, DisableRoutine(this, duration));
}

Engine::Routine ChainOfAgony::DisableRoutine(Engine::Handle<ChainOfAgony> self, float duration) {
    co_await Engine::WaitSeconds(duration);
    // The chain may have been destroyed during the wait, so it is reached through a handle.
    if (self) self->object().SetActive(false);
}

}  // namespace Duskreach::Passives
