/*
 * Runs a hazard as a chain of routines around a few state flags. InitializeHazard resets the
 * flags, applies the settings and starts a fade-in and a lifetime count; a touch or a breaking hit
 * then goes through Trigger to ApplyEffects, which acts on one entity, on a radius, or opens a
 * zone. The ways out meet in HandleDisable, reached directly, after a delay, or at the end of a
 * fade-out. Prepare may run earlier, while the object is hidden, to do the loading and subscribing
 * ahead. Effects over time run on their targets instead, so they outlast the hazard.
 */
#include "dungeon/props/environment_hazard.h"

#include "combat/combat_events.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_calculator.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/utils.h"
#include "dungeon/props/environment_hazard_spawner.h"
#include "engine/assets/assets.h"
#include "engine/core/assert.h"
#include "engine/core/chance.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Duskreach::Dungeon {

using Combat::EntityStats;
using Foundation::GameStaticEvents;

namespace {

constexpr const char* kFadeAmount = "_FadeAmount";
// The healing zone finds at most this many bodies a beat.
constexpr int kHealingZoneTargets = 16;

// Without a run the floor counts as 1, and lower values are raised to 1, which keeps the floor
// scaling of damage and heals at one or more.
int CurrentFloor() {
    const Foundation::RunController* run = Foundation::RunController::Current();
    return run ? std::max(run->GetCurrentFloor(), 1) : 1;
}

// An empty clip name or an absent sound manager means silence, so callers need no check of their
// own.
void Play(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) {
    if (sound.soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&sound, at);
}

// The entities behind the non-trigger colliders in a circle, each once; a collider without a
// damageable entity (a wall, a prop's solid part) is skipped.
std::vector<EntityStats*> EntitiesAround(Engine::Object& from, float radius, Engine::LayerMask mask, int limit) {
    std::vector<EntityStats*> found;
    auto& physics = from.world().GetService<Engine::Physics>();
    std::vector<Engine::Collider*> colliders = physics.OverlapCircleAll(from.position().xy(), radius, mask);
    int seen = 0;
    for (Engine::Collider* c : colliders) {
        if (!c || c->isTrigger()) continue;
        // The limit counts solid colliders, before the damageable check: walls use up places, and
        // an entity with two colliders uses two. A limit of 0 means no limit.
        if (limit > 0 && seen++ >= limit) break;
        EntityStats* stats = nullptr;
        Combat::Health* health = nullptr;
        // On success this fills in stats, which the next lines use without a null check.
        if (!Combat::DamageSource::CheckDamageable(*c, false, stats, health)) continue;
        // The hazard can carry stats and colliders itself, so it must not become its own target.
        if (&stats->object() == &from) continue;
        // An entity with several colliders in the circle would otherwise be hit or healed once for
        // each of them.
        if (std::find(found.begin(), found.end(), stats) == found.end()) found.push_back(stats);
    }
    return found;
}

// One hit of the hazard: a true-damage roll, or the damage formula with the hazard's sheet.
void DealHit(const EnvironmentHazardSO& s, EntityStats* hazardStats, EntityStats& target) {
    Combat::Health* health = target.object().GetComponent<Combat::Health>();
    if (!health || health->IsDead()) return;
    if (s.isTrueDamage) {
        const auto [lo, hi] = EnvironmentHazard::TrueDamageRange(s.minTrueDamage, s.maxTrueDamage, CurrentFloor());
        // The upper end is exclusive: a range of 5 to 8 gives 5, 6 or 7. With equal or reversed
        // ends the lower value is dealt without a draw.
        const int amount = hi > lo ? Engine::Random::Range(lo, hi) : lo;
        health->TakeDamage(Combat::DamageResult({}, &target, amount, Combat::DamageType::Physical, false, false, false));
    } else {
        // The formula needs the hazard's own sheet, so a hazard whose stats are gone deals no
        // formula damage, while true damage above still works.
        if (!hazardStats) return;
        health->TakeDamage(Combat::DamageCalculator::CalculateDamage(s.damageParameters, hazardStats, &target));
    }
    Play(s.damageSoundEffect, target.object().position());
}

void GiveHeal(const EnvironmentHazardSO& s, float variance, EntityStats& target) {
    Combat::Health* health = target.object().GetComponent<Combat::Health>();
    if (!health) return;
    // The variance is already a fraction: 0.15 draws between -0.15 and 0.15, and zero or less
    // skips the draw.
    const float v = variance > 0.f ? Engine::Random::Range(-variance, variance) : 0.f;
    health->Heal(static_cast<float>(EnvironmentHazard::HealAmount(s.baseHeal, v, CurrentFloor())), Combat::HealType::HealFromPickup);
    Play(s.healSoundEffect, target.object().position());
}

// False also when the entity is gone or has no Health, so OverTime stops in those cases as well as
// on death.
bool Alive(const Engine::Handle<EntityStats>& target) {
    const EntityStats* stats = target.get();
    if (!stats) return false;
    const Combat::Health* health = stats->object().GetComponent<Combat::Health>();
    return health && !health->IsDead();
}

// Runs on the target, so that it goes on after the hazard is gone: one beat at once, then one
// every tick while the elapsed ticks are inside the duration.
Engine::Routine OverTime(EnvironmentHazardSO s, float variance, Engine::Handle<EntityStats> hazard, Engine::Handle<EntityStats> target,
                         bool heal) {
    // A tick of zero or less becomes one second; otherwise elapsed would not grow and the loop
    // could not reach its end.
    const float tick = s.overtimeTick > 0.f ? s.overtimeTick : 1.f;
    float elapsed = 0.f;
    // The condition is tested after the wait, so even a duration of 0 gives one beat. With a
    // duration of 3 and a tick of 1, beats fall at 0, 1 and 2 seconds, and the routine ends at 3.
    do {
        if (!Alive(target)) co_return;
        if (heal)
            GiveHeal(s, variance, *target);
        else
            DealHit(s, hazard.get(), *target);
        co_await Engine::WaitSeconds(tick);
        elapsed += tick;
    } while (elapsed < s.overtimeEffectDuration);
}

// The timings feed waits and loop conditions: an infinite overtime duration, for one, would keep
// OverTime going until its target died. A new float setting has to be added to this list to be
// checked.
bool Finite(const EnvironmentHazardSO& s) {
    for (float f : {s.hazardDuration, s.hazardEffectDuration, s.disableDelay, s.triggerDelay, s.areaEffectRange, s.healVariance,
                    s.chanceToApplyElement, s.overtimeEffectDuration, s.overtimeTick, s.statsChangeAmount, s.statsChangeDuration,
                    s.conditionDuration, s.conditionAdditionalValue})
        if (!std::isfinite(f)) return false;
    return true;
}

}  // namespace

// Returns null for a missing address or a kind with non-finite numbers, each with a log line.
// Callers must test the result, since InitializeHazard asserts on a null asset.
std::shared_ptr<const EnvironmentHazardSO> LoadEnvironmentHazard(std::string_view address) {
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No hazard kind at {}", address);
        return nullptr;
    }
    auto hazard = Engine::Assets::Load(address).As<EnvironmentHazardSO>();
    if (hazard && !Finite(*hazard)) {
        Engine::Log::Error("Hazard kind {} has a number that is not finite; it is left out.", address);
        return nullptr;
    }
    return hazard;
}

std::pair<int, int> EnvironmentHazard::TrueDamageRange(int minTrueDamage, int maxTrueDamage, int floor) {
    // Integer division raises the scale by one every ten floors: floors 1 to 9 give 1, floor 10
    // gives 2 and floor 25 gives 3. A range of 5 to 8 on floor 10 becomes 10 to 16.
    const int scale = floor / 10 + 1;
    return {minTrueDamage * scale, maxTrueDamage * scale};
}

int EnvironmentHazard::HealAmount(int baseHeal, float v, int floor) {
    // The floor bonus is added to the variance, not multiplied with it, so the random part keeps
    // its size on deeper floors. With a base of 20, a draw of 0.1 and floor 10, the sum is 0.1 + 1
    // + 1 = 2.1 and the heal is 42.
    return Engine::RoundToInt((static_cast<double>(v) + 1.0 + static_cast<double>(floor / 10)) * static_cast<double>(baseHeal));
}

void EnvironmentHazard::OnCreate() { CacheComponents(); }

// Looks up only the handles still unset, so references assigned beforehand stay and repeated calls
// from OnCreate, Prepare and InitializeHazard do no harm.
void EnvironmentHazard::CacheComponents() {
    Engine::Object& o = object();
    if (!healthComponent) healthComponent = o.GetComponent<Combat::Health>();
    if (!statsComponent) statsComponent = o.GetComponent<EntityStats>();
    if (!combatEvents) combatEvents = o.GetComponent<Combat::CombatEvents>();
    if (!spriteRenderer) spriteRenderer = o.GetComponent<Engine::SpriteRenderer>();
    if (!boxCollider) boxCollider = o.GetComponent<Engine::BoxCollider>();
    if (!capsuleCollider) capsuleCollider = o.GetComponent<Engine::CapsuleCollider>();
}

void EnvironmentHazard::InitializeHazard(const EnvironmentHazardSO& hazardSO) {
    InitializeHazard(std::make_shared<const EnvironmentHazardSO>(hazardSO));
}

// Before configuring, this refers to one shared default object, so callers can read settings
// without a null check.
const EnvironmentHazardSO& EnvironmentHazard::settings() const {
    static const EnvironmentHazardSO kUnset;
    return settings_ ? *settings_ : kUnset;
}

// The order matters: the object is shown, the stat sheet goes in before the hit points are read
// from it, and the flags are reset before the routines start. The asset must not be null.
void EnvironmentHazard::InitializeHazard(std::shared_ptr<const EnvironmentHazardSO> asset) {
    DUSKREACH_ASSERT(asset, "a hazard is configured from an asset");
    const EnvironmentHazardSO& hazardSO = *asset;
    CacheComponents();
    // Shown first, so that the subscriptions below are the enabled component's and end when it
    // is switched off; a prepared hazard heard its events from its building on.
    object().SetActive(true);
    if (!subscribed_) {
        if (Combat::CombatEvents* hub = combatEvents.get())
            Keep(hub->OnTakeDamage.Subscribe([this](float p, int hp, const Combat::DamageResult& d) { HandleDamage(p, hp, d); }));
        Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) { HandleDisable(); }));
    }

    std::shared_ptr<const Combat::EntityStatsProgressionSO> table;
    if (!hazardSO.hazardStats.empty()) {
        // The prepared sheet is used only when it was read from this same address; a hazard
        // configured with another kind loads its own.
        table = preparedStats_ && preparedStatsAddress_ == hazardSO.hazardStats
                    ? preparedStats_
                    : Engine::Assets::Load(hazardSO.hazardStats).As<Combat::EntityStatsProgressionSO>();
        if (!table) Engine::Log::Error("Hazard {}: no stat sheet at {}", object().name(), hazardSO.hazardStats);
    }
    // The stats component gets a raw pointer on the next line, so the hazard holds the shared
    // sheet to keep it loaded.
    statsTable_ = table;
    if (EntityStats* stats = statsComponent.get()) stats->InitializeEntityStats(table.get(), -1);

    if (hazardSO.modifyScale)
        if (Engine::Object* visual = effectVisual.get()) {
            // The scale is the diameter of the search circle: a range of 3 gives 6, so a visual
            // one unit wide under an unscaled parent spans the area that is affected.
            const float d = 2.f * hazardSO.areaEffectRange;
            visual->SetLocalScale({d, d, d});
        }

    // The hazardSO reference stays valid after the move, because settings_ now owns the same
    // object.
    settings_ = std::move(asset);
    hazardType = hazardSO.hazardType;
    // The asset holds percentages and the code works with fractions: 15 becomes 0.15.
    healVariance_ = hazardSO.healVariance / 100.f;
    chanceToApplyElement_ = hazardSO.chanceToApplyElement / 100.f;
    // A hazard that is configured again starts afresh; isColliding_ in particular would otherwise
    // refuse every later touch.
    isMaterialize_ = isDestroyed_ = isColliding_ = zoneOpened_ = false;
    configured_ = true;

    if (Combat::Health* health = healthComponent.get()) {
        // Only hazards that must be broken have a working Health; for the others it is switched
        // off. The hit points come from the sheet initialised above, or are 1 without a stats
        // component.
        if (hazardSO.requiresDestruction) {
            const EntityStats* stats = statsComponent.get();
            const int hp = Engine::RoundToInt(stats ? static_cast<double>(stats->StatValue(Combat::Stats::HP)) : 1.0);
            health->SetEnabled(true);
            health->SetMaxHealth(hp);
            health->SetCurrentHp(hp);
            health->ResetIsDead();
        } else {
            health->SetEnabled(false);
        }
    }

    ShowHazard(true);
    ShowEffectVisual(false);

    // The dealer sits on the effect visual, which has just been hidden. It is configured here so
    // that OpenContactZone only has to show it.
    if (hazardSO.effectType == HazardEffectType::ContactEffect)
        if (Engine::Object* visual = effectVisual.get())
            if (auto* dealer = visual->GetComponent<Combat::ContactDamageDealer>(); dealer) {
                dealer->InitializeContactDamageDealer(statsComponent.get(), hazardSO.damageParameters, Player::SkillAction::None,
                                                      Player::PassiveCategory::None, Combat::ReactionType::None, 1.f);
                dealer->SetElement(Combat::Utils::GetElement(hazardSO.elementToApply), chanceToApplyElement_, hazardSO.dealsDamage);
                dealer->dealsDamage = hazardSO.dealsDamage;
            }

    // Old routines are stopped first, or a second configuring would leave two fades driving one
    // sprite and an earlier lifetime ending the new hazard too soon.
    fadeRoutine_.Kill();
    fadeRoutine_ = Engine::Routines::Start(*this, Materialize(this, true));
    lifetimeRoutine_.Kill();
    lifetimeRoutine_ = Engine::Routines::Start(*this, Lifetime(this, hazardSO.hazardDuration));
}

void EnvironmentHazard::Prepare(const EnvironmentHazardSO& hazardSO) {
    DUSKREACH_ASSERT(!object().activeInHierarchy(), "a hazard is prepared while it is hidden");
    CacheComponents();
    // Guards against a second Prepare, which would otherwise subscribe again and handle each hit
    // twice. The flag also tells InitializeHazard to leave its own subscriptions out.
    if (!subscribed_) {
        subscribed_ = true;
        // Kept for the hazard's life: heard only while it is shown, as one made at configuring.
        if (Combat::CombatEvents* hub = combatEvents.get())
            Keep(hub->OnTakeDamage.Subscribe([this](float p, int hp, const Combat::DamageResult& d) {
                if (isActiveAndEnabled()) HandleDamage(p, hp, d);
            }));
        Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) {
            if (isActiveAndEnabled()) HandleDisable();
        }));
    }
    // A missing sheet is passed over quietly here; InitializeHazard tries the address again and
    // logs the failure.
    if (!hazardSO.hazardStats.empty() && Engine::Assets::Exists(hazardSO.hazardStats)) {
        preparedStatsAddress_ = hazardSO.hazardStats;
        preparedStats_ = Engine::Assets::Load(hazardSO.hazardStats).As<Combat::EntityStatsProgressionSO>();
    }
    // Kept only for comparison: if materializeMaterial is replaced after this, Materialize sees
    // the difference and leaves the prepared copy unused.
    preparedFadeSource_ = materializeMaterial.get();
    preparedFade_ = materializeMaterial ? Engine::Material::CopyOf(*materializeMaterial) : std::make_shared<Engine::Material>("Materialize");
    // 1 is the value a fade-in starts from.
    preparedFade_->SetFloat(kFadeAmount, 1.f);
}

// The colliders go with the sprite, so a hidden hazard can be neither touched nor struck through
// them.
void EnvironmentHazard::ShowHazard(bool shown) {
    if (Engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->SetEnabled(shown);
    if (Engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(shown);
    if (Engine::CapsuleCollider* capsule = capsuleCollider.get()) capsule->SetEnabled(shown);
}

void EnvironmentHazard::ShowEffectVisual(bool shown) {
    if (Engine::Object* visual = effectVisual.get()) visual->SetActive(shown);
}

Engine::Routine EnvironmentHazard::Materialize(Engine::Handle<EnvironmentHazard> self, bool in) {
    Engine::SpriteRenderer* sprite = self->spriteRenderer.get();
    // A prepared hazard fades in and out with the one material it made.
    const bool prepared = self->preparedFade_ && self->preparedFadeSource_ == self->materializeMaterial.get();
    std::shared_ptr<Engine::Material> fade =
        prepared                   ? self->preparedFade_
        : self->materializeMaterial ? Engine::Material::CopyOf(*self->materializeMaterial)
                                    : std::make_shared<Engine::Material>("Materialize");
    if (sprite) {
        // A fade cut short leaves its material on: the one to give back is the one from before.
        if (sprite->sharedMaterial() != fade) self->previousMaterial_ = sprite->sharedMaterial();
        sprite->SetMaterial(fade);
    }
    float amount = in ? 1.f : 0.f;
    fade->SetFloat(kFadeAmount, amount);
    for (;;) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        amount += in ? -Engine::Time::deltaTime() : Engine::Time::deltaTime();
        fade->SetFloat(kFadeAmount, amount);
        if (in ? amount <= -0.1f : amount >= 1.f) break;
    }
    if (Engine::SpriteRenderer* s = self->spriteRenderer.get()) s->SetSharedMaterial(self->previousMaterial_);
    // Set only when a fade has finished, so HandleTriggerEnter ignores touches while the hazard is
    // still appearing.
    self->isMaterialize_ = in;
    if (!in) self->HandleDisable();
}

// Counts from the configuring. OpenContactZone stops it and lets the zone's own count take over.
Engine::Routine EnvironmentHazard::Lifetime(Engine::Handle<EnvironmentHazard> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self) self->Dematerialize();
}

void EnvironmentHazard::Dematerialize() {
    // Fading in and out share one handle, so a fade-in still running is stopped before it can work
    // against the fade-out.
    fadeRoutine_.Kill();
    fadeRoutine_ = Engine::Routines::Start(*this, Materialize(this, false));
}

void EnvironmentHazard::HandleTriggerEnter(Engine::Collider& other) {
    // A hazard fires once per configuring: Trigger sets isColliding_, and only InitializeHazard
    // clears it. Hazards that must be broken ignore touches and fire from HandleDamage.
    if (!configured_ || settings().requiresDestruction || !isMaterialize_ || isColliding_ || other.isTrigger()) return;
    EntityStats* stats = nullptr;
    Combat::Health* health = nullptr;
    if (!Combat::DamageSource::CheckDamageable(other, false, stats, health)) return;
    Trigger(stats, false);
}

void EnvironmentHazard::HandleDamage(float /*healthPercent*/, int currentHealth, const Combat::DamageResult& /*damage*/) {
    if (!configured_ || !settings().requiresDestruction) return;
    PlayAt(settings().hitSoundEffect, object().position());
    // The hit sound plays for every hit, but the breaking happens once: isDestroyed_ is set before
    // any effect runs, so further damage at zero hit points stops here.
    if (currentHealth > 0 || isDestroyed_) return;
    isDestroyed_ = true;
    PlayAt(settings().destructionSoundEffect, object().position());
    ShowHazard(false);
    ShowEffectVisual(true);
    // There is no toucher to pass on, so byBreaking makes ApplyEffects use the radius instead.
    if (!isColliding_) Trigger({}, true);
}

void EnvironmentHazard::Trigger(Engine::Handle<EntityStats> touching, bool byBreaking) {
    // Set before the delay, not after it, so a second touch during the wait cannot start the
    // effects again.
    isColliding_ = true;
    if (settings().triggeringType == EffectTriggeringType::OnContactDelay && settings().triggerDelay > 0.f)
        Engine::Routines::Start(*this, DelayedTrigger(this, touching, byBreaking, settings().triggerDelay));
    else
        ApplyEffects(touching, byBreaking);
}

Engine::Routine EnvironmentHazard::DelayedTrigger(Engine::Handle<EnvironmentHazard> self, Engine::Handle<EntityStats> touching,
                                                  bool byBreaking, float delay) {
    co_await Engine::WaitSeconds(delay);
    if (self) self->ApplyEffects(touching, byBreaking);
}

// May run after a delay, when the toucher is already gone. The handle is then empty, and a
// single-target hazard affects nobody but still goes on to switch itself off.
void EnvironmentHazard::ApplyEffects(Engine::Handle<EntityStats> touching, bool byBreaking) {
    const EnvironmentHazardSO& s = settings();
    const Engine::Vec3 at = object().position();
    if (!s.activationVisual.empty())
        if (auto visual = Abilities::LoadImpactEffect(s.activationVisual)) visual->PlayImpactVfx(at);
    PlayAt(s.activationSoundEffect, at);

    if (s.effectType == HazardEffectType::ContactEffect) {
        if (s.dealsDamage || s.appliesElement) OpenContactZone();
        if (s.grantsHeal) OpenHealingZone();
        // Zones last for a time and have their own routines to end them; scheduling the switch-off
        // here would close them too early.
        return;
    }
    // A broken hazard acts on its radius whatever its reach says.
    if (s.effectType == HazardEffectType::AreaEffect || byBreaking) {
        ShowEffectVisual(true);
        ApplyToRadius();
    } else if (EntityStats* target = touching.get()) {
        ApplyToOne(*target);
    }
    ScheduleDisable();
}

void EnvironmentHazard::ApplyToRadius() {
    for (EntityStats* target : EntitiesAround(object(), settings().areaEffectRange, layerMask, 0)) ApplyToOne(*target);
}

// Applies the enabled effects in a fixed order: damage, heal, element, then stat changes and
// condition through the target's hub.
void EnvironmentHazard::ApplyToOne(EntityStats& target) {
    const EnvironmentHazardSO& s = settings();
    const Engine::Handle<EntityStats> handle(&target);
    if (s.dealsDamage) {
        // Started on the target's object, because a routine on the hazard would be cut off when
        // the hazard switches itself off. It receives its own copy of the settings for the same
        // reason.
        if (s.instanceType == HazardEffectInstanceType::Overtime)
            Engine::Routines::Start(target.object(), OverTime(s, healVariance_, statsComponent, handle, false));
        else
            DealHit(s, statsComponent.get(), target);
    }
    // The hit may have destroyed the target. The handle notices this, while the reference would
    // dangle in the lines below.
    if (!handle) return;
    if (s.grantsHeal) {
        if (s.instanceType == HazardEffectInstanceType::Overtime)
            Engine::Routines::Start(target.object(), OverTime(s, healVariance_, statsComponent, handle, true));
        else
            GiveHeal(s, healVariance_, target);
    }
    // The roll comes last, so no random number is drawn when there is no element to apply. A
    // chance of 25 in the asset is 0.25 here.
    if (s.appliesElement && s.elementToApply != Combat::ElementType::None && Engine::RollFraction(chanceToApplyElement_))
        if (const Combat::Element* element = Combat::Utils::GetElement(s.elementToApply))
            if (auto* elements = target.object().GetComponent<Combat::ElementHandler>()) {
                elements->ApplyElement(statsComponent.get(), element);
                PlayAt(s.elementApplicationSoundEffect, target.object().position());
            }
    Combat::CombatEvents* hub = target.object().GetComponent<Combat::CombatEvents>();
    // Stat changes and conditions are sent as events on the target's hub, so a target without one
    // gets neither.
    if (!hub) return;
    if (s.appliesStatChanges)
        for (Combat::Stats stat : s.targetStats) hub->InvokeStatChangeAppliedEvent(stat, s.statsChangeAmount, s.statsChangeDuration);
    if (s.appliesCondition && s.conditionType != Combat::ConditionType::None)
        hub->InvokeConditionAppliedEvent(s.conditionType, s.conditionDuration, s.conditionAdditionalValue, object().position(), nullptr);
}

void EnvironmentHazard::OpenContactZone() {
    ShowEffectVisual(true);
    // A zone that is already open keeps its first end time; opening it again does not extend it.
    if (zoneOpened_) return;
    zoneOpened_ = true;
    // The zone lasts hazardEffectDuration from now. The lifetime counted from the configuring
    // would otherwise fade the hazard out in the middle of it.
    lifetimeRoutine_.Kill();
    zoneLifetimeRoutine_ = Engine::Routines::Start(*this, ZoneLifetime(this, settings().hazardEffectDuration));
}

Engine::Routine EnvironmentHazard::ZoneLifetime(Engine::Handle<EnvironmentHazard> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self) self->Dematerialize();
}

void EnvironmentHazard::OpenHealingZone() {
    ShowEffectVisual(true);
    healingZoneRoutine_.Kill();
    healingZoneRoutine_ = Engine::Routines::Start(*this, HealingZone(this));
}

Engine::Routine EnvironmentHazard::HealingZone(Engine::Handle<EnvironmentHazard> self) {
    // Heals at once and then every second while the whole seconds are below the duration. A
    // duration of 5 gives five beats and ends at 5 seconds; 2.5 gives beats at 0, 1 and 2 and ends
    // at 3. The handle is tested again after each wait.
    for (int second = 0; self && static_cast<float>(second) < self->settings().hazardEffectDuration; ++second) {
        for (EntityStats* target : EntitiesAround(self->object(), self->settings().areaEffectRange, self->layerMask, kHealingZoneTargets))
            GiveHeal(self->settings(), self->healVariance_, *target);
        co_await Engine::WaitSeconds(1.f);
    }
    if (!self) co_return;
    // The routine is ending: the switch-off must not kill it under itself.
    self->healingZoneRoutine_.Reset();
    self->HandleDisable();
}

// With a delay the effect visual stays in view until DisableAfter runs; with none, the hazard goes
// in the same call that applied its effects.
void EnvironmentHazard::ScheduleDisable() {
    if (settings().disableDelay > 0.f)
        Engine::Routines::Start(*this, DisableAfter(this, settings().disableDelay));
    else
        HandleDisable();
}

Engine::Routine EnvironmentHazard::DisableAfter(Engine::Handle<EnvironmentHazard> self, float delay) {
    co_await Engine::WaitSeconds(delay);
    if (self) self->HandleDisable();
}

// The common end, also called when the run advances a floor. fadeRoutine_ is left alone here
// because a fade-out calls this from inside that very routine.
void EnvironmentHazard::HandleDisable() {
    lifetimeRoutine_.Kill();
    zoneLifetimeRoutine_.Kill();
    healingZoneRoutine_.Kill();
    ShowEffectVisual(false);
    // The spawner is optional: a hazard without one among its parents just switches itself off.
    if (auto* spawner = object().GetComponentInParent<EnvironmentHazardSpawner>()) spawner->object().SetActive(false);
    object().SetActive(false);
}

void EnvironmentHazard::PlayAt(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) const { Play(sound, at); }

}  // namespace Duskreach::Dungeon
