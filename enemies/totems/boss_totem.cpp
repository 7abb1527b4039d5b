/*
 * Builds a totem body in code, ties it to one boss and runs its timed behaviour as routines.
 * Create comes first; InitializeTotem then switches the object on, fills in its stats and starts
 * the beam, lifetime, sound and boss check. Lethal damage, the lifetime and the boss check all end
 * in DestroyTotem, where ending_ lets the first one through. A kill removes the object at once,
 * while the other ends fade it out in Despawn. The routines hold a handle to the totem and test it
 * again after a wait, because the totem may be destroyed in between.
 */
#include "enemies/totems/boss_totem.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/stats.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Enemies::Totems {

namespace {

// The body draws at this order, the beam one above it, then the bar's back and its fill at 11 and
// 12.
constexpr int kSortingOrder = 9;
constexpr float kBarWidth = 0.8f;

// An empty handle counts as gone. Otherwise either the AI's own flag or the Enemy component's
// state is enough; a boss without an Enemy is judged by the flag alone.
bool BossGoneOrDead(const Engine::Handle<BossAI>& boss) {
    if (!boss) return true;
    const Enemy* body = boss->object().GetComponent<Enemy>();
    return boss->isDead || (body && body->IsDead());
}

}  // namespace

BossTotem& BossTotem::Create(Engine::World& world, Engine::Vec3 position) {
    Engine::Object& o = world.CreateObject("BossTotem", nullptr, false);
    o.SetPosition(position);
    o.SetTag(std::string(Foundation::Settings::enemyTag));
    o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
    o.AddComponent<Combat::CombatEvents>();
    o.AddComponent<Combat::EntityStats>();
    o.AddComponent<Combat::Health>();
    o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
    auto& sprite = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Totem", .shape = Engine::Shape::Diamond, .size = {0.6f, 1.1f}, .pivot = {0.5f, 0.1f},
                   .color = {0.55f, 0.8f, 1.f, 1.f}, .outlineColor = {0.1f, 0.15f, 0.3f, 1.f}, .outlineWidth = 0.05f},
        .sortingOrder = kSortingOrder});
    // The ground hitbox is a child because it needs its own tag and layer, apart from the enemy
    // tag and layer on the body.
    Engine::Object& ground = world.CreateObject("GroundHitbox", &o);
    ground.SetTag(std::string(Foundation::Settings::groundHitbox));
    ground.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
    ground.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    Engine::Object& beamStart = world.CreateObject("BeamStart", &o);
    beamStart.SetLocalPosition({0.f, 0.8f});
    Engine::Object& beam = world.CreateObject("Beam", &o);
    auto& line = beam.AddComponent<Engine::LineRenderer>();
    // BeamGrowth and BeamFollow write world positions, so the line must not add the totem's own
    // position to them.
    line.SetUseWorldSpace(true);
    line.SetWidth(0.07f);
    line.SetColors({0.5f, 0.85f, 1.f, 0.9f}, {0.8f, 0.95f, 1.f, 0.5f});
    line.SetSortingOrder(kSortingOrder + 1);
    line.SetPositionCount(2);
    Engine::Object& bar = world.CreateObject("HealthBar", &o);
    bar.SetLocalPosition({0.f, 1.3f});
    bar.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TotemBarBack", .size = {kBarWidth, 0.1f}, .color = {0.1f, 0.1f, 0.1f, 0.8f}}, .sortingOrder = kSortingOrder + 2});
    Engine::Object& fill = world.CreateObject("Fill", &bar);
    // The fill has its pivot on its left edge and sits half a bar to the left, so scaling x
    // shrinks it towards that side: at share 0.5 it covers -0.4 to 0 of a bar that runs from -0.4
    // to 0.4.
    fill.SetLocalPosition({-kBarWidth / 2.f, 0.f});
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TotemBarFill", .size = {kBarWidth, 0.08f}, .pivot = {0.f, 0.5f}, .color = {0.85f, 0.25f, 0.2f, 1.f}},
        .sortingOrder = kSortingOrder + 3});
    auto& totem = o.AddComponent<BossTotem>();
    totem.energyConnector = &line;
    totem.vfxPrefab = beamStart;
    totem.healthBarFill = fill;
    totem.spriteRenderer = &sprite;
    return totem;
}

void BossTotem::OnEnable() {
    if (auto* hub = object().GetComponent<Combat::CombatEvents>())
        Keep(hub->OnTakeDamage.Subscribe(this, &BossTotem::HandleTakeDamage));
}

void BossTotem::OnDisable() { KillRoutines(); }

void BossTotem::KillRoutines() {
    chargeSound_.Kill();
    bossCheck_.Kill();
    beamFollow_.Kill();
    lifetime_.Kill();
    beamGrowth_.Kill();
}

// Null arguments and a lifetime of 0 or less each leave out one part: no stats means 1 hit point,
// no lifetime means no time limit, no materials keep the renderers as they are, and no end
// connector leaves the beam without a target to follow.
void BossTotem::InitializeTotem(BossAI& spawner, Engine::Object* endConnector, const Engine::Material* spriteMaterial,
                                const Engine::Material* connectorMaterial, const Combat::EntityStatsProgressionSO* stats,
                                std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect, float totemLifetime,
                                const Foundation::SoundEffectSO* chargeSoundEffect) {
    object().SetActive(true);
    ending_ = false;
    invoker = &spawner;
    const Enemy* boss = spawner.object().GetComponent<Enemy>();
    totemLevel = boss ? boss->Level : 1;
    auto* sheet = object().GetComponent<Combat::EntityStats>();
    auto* health = object().GetComponent<Combat::Health>();
    // The sheet has to be filled before the HP stat is read from it below.
    if (sheet && stats) sheet->InitializeEntityStats(stats, totemLevel);
    if (health) {
        const float hp = sheet && stats ? sheet->GetStat(Combat::Stats::HP, totemLevel) : 1.f;
        health->SetHealth(static_cast<int>(std::nearbyint(hp)));
        health->Damageable();
    }
    SetHealthBar(1.f);
    endConnectorTransform = endConnector;
    impactEffectSO = std::move(impactEffect);
    // Each totem gets its own copy, so a change to its material does not reach the one passed in.
    if (spriteMaterial && spriteRenderer) spriteRenderer->SetMaterial(Engine::Material::CopyOf(*spriteMaterial));
    if (connectorMaterial && energyConnector) energyConnector->SetMaterial(Engine::Material::CopyOf(*connectorMaterial));
    // Paired with the TotemStanding(false) in DestroyTotem. It goes before the routines start, so
    // an end raised by one of them cannot be reported ahead of it.
    spawner.TotemStanding(true);
    // The growing beam aims at this fixed point even if the connector moves; BeamFollow picks up
    // the live position afterwards.
    const Engine::Vec3 end = endConnector ? endConnector->position() : object().position();
    beamGrowth_ = Engine::Routines::Start(*this, BeamGrowth(this, end));
    if (totemLifetime > 0.f) lifetime_ = Engine::Routines::Start(*this, Lifetime(this, totemLifetime));
    if (chargeSoundEffect)
        if (auto* sounds = Foundation::SoundEffectManager::Instance())
            chargeSound_ = Engine::Routines::Start(*this, sounds->PlaySoundEffectOnLoop(chargeSoundEffect, object().position()));
    bossCheck_ = Engine::Routines::Start(*this, BossCheck(this));
}

void BossTotem::SetHealthBar(float share) {
    healthBarShare_ = std::clamp(share, 0.f, 1.f);
    if (healthBarFill) healthBarFill->SetLocalScale({healthBarShare_, 1.f, 1.f});
}

void BossTotem::HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult&) {
    if (ending_) return;
    SetHealthBar(healthPercent);
    if (currentHealth <= 0) DestroyTotem(true);
}

void BossTotem::DestroyTotem(bool destroyed) {
    // Two lethal hits in one step, a lifetime ending during the despawn, or the boss check
    // finding the boss gone again must not report a second time.
    if (ending_) return;
    // Set before the boss and its listeners are told, so a call back into this method from one of
    // them returns at once.
    ending_ = true;
    // Only the two routines that could end the totem stop here. The beam and the charge sound may
    // go on through the fade; DestroyGameObject stops the sound.
    lifetime_.Kill();
    bossCheck_.Kill();
    if (auto* health = object().GetComponent<Combat::Health>()) health->UnDamageable();
    // The handle is empty when the boss object is gone, and then there is nobody to tell.
    if (BossAI* boss = invoker.get()) {
        boss->TotemStanding(false);
        if (auto* hub = boss->object().GetComponent<Combat::CombatEvents>()) hub->InvokeTotemDestroyedEvent(destroyed);
    }
    if (destroyed) {
        if (impactEffectSO) impactEffectSO->PlayImpactVfx(object().position());
        DestroyGameObject();
        return;
    }
    Engine::Routines::Start(*this, Despawn(this));
}

void BossTotem::DestroyGameObject() {
    chargeSound_.Kill();
    object().world().Destroy(object());
}

// Draws the beam from the totem towards end, its length rising evenly over kBeamGrowthSeconds.
// With end 4 units away, the tip is 1 unit out after a quarter of a second.
Engine::Routine BossTotem::BeamGrowth(Engine::Handle<BossTotem> self, Engine::Vec3 end) {
    float elapsed = 0.f;
    while (self) {
        const Engine::Vec3 start = self->vfxPrefab ? self->vfxPrefab->position() : self->object().position();
        const float t = std::clamp(elapsed / kBeamGrowthSeconds, 0.f, 1.f);
        if (self->energyConnector) {
            self->energyConnector->SetPosition(0, start.xy());
            self->energyConnector->SetPosition(1, (start + (end - start) * t).xy());
        }
        // Tested after drawing, so the beam is shown at full length before BeamFollow takes over.
        if (elapsed >= kBeamGrowthSeconds) break;
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (self) self->beamFollow_ = Engine::Routines::Start(*self, BeamFollow(self));
}

// Keeps both beam ends on their objects each frame. If the connector's object goes away, nothing
// is written and the beam stays where it was last drawn.
Engine::Routine BossTotem::BeamFollow(Engine::Handle<BossTotem> self) {
    while (self) {
        if (self->endConnectorTransform && self->energyConnector) {
            const Engine::Vec3 start = self->vfxPrefab ? self->vfxPrefab->position() : self->object().position();
            self->energyConnector->SetPosition(0, start.xy());
            self->energyConnector->SetPosition(1, self->endConnectorTransform->position().xy());
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine BossTotem::Lifetime(Engine::Handle<BossTotem> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self) self->DestroyTotem(false);
}

Engine::Routine BossTotem::BossCheck(Engine::Handle<BossTotem> self) {
    while (self) {
        // The first check comes before any wait; after that a dead boss is noticed at the next
        // check, about a quarter of a second later at most plus the frame.
        if (BossGoneOrDead(self->invoker)) {
            self->DestroyTotem(false);
            co_return;
        }
        co_await Engine::WaitSeconds(kBossCheckSeconds);
    }
}

// The despawn look: the totem sinks into the ground and fades, then goes.
Engine::Routine BossTotem::Despawn(Engine::Handle<BossTotem> self) {
    float elapsed = 0.f;
    while (self && elapsed < kDespawnSeconds) {
        elapsed += Engine::Time::deltaTime();
        // Alpha falls evenly: 0.2 of the 0.5 seconds leaves 0.6. The clamp covers the last frame,
        // where elapsed can pass the full time.
        if (self->spriteRenderer) self->spriteRenderer->SetAlpha(std::clamp(1.f - elapsed / kDespawnSeconds, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    if (self) self->DestroyGameObject();
}

}  // namespace Duskreach::Enemies::Totems
