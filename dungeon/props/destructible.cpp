/*
 * Takes a breakable prop from creation to its remains. OnCreate finds the siblings and sets the
 * hit points, and OnEnable subscribes HandleDamage to the combat hub. The killing hit latches
 * broken_, announces the break and starts the Break routine, which takes the prop apart, over
 * several frames when there is an animation to wait for. Break resolves its handles again after
 * waiting, because siblings may be destroyed in between.
 */
#include "dungeon/props/destructible.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/format.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Dungeon {

namespace {
void Play(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) {
    if (sound.soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&sound, at);
}
}  // namespace

void Destructible::OnCreate() {
    Engine::Object& o = object();
    if (!animator) animator = o.GetComponent<Engine::Animator>();
    if (!rb) rb = o.GetComponent<Engine::Rigidbody>();
    if (!health) health = o.GetComponent<Combat::Health>();
    if (!combatEvents) combatEvents = o.GetComponent<Combat::CombatEvents>();
    if (!entityStats) entityStats = o.GetComponent<Combat::EntityStats>();
    if (anyCollider2D.empty())
        for (Engine::Collider* c : o.GetComponentsInChildren<Engine::Collider>(true)) anyCollider2D.emplace_back(c);
    const Combat::EntityStats* stats = entityStats.get();
    const Combat::EntityStatsProgressionSO* table = stats ? stats->entityStatsProgression : nullptr;
    // Runs after the lookups above because it needs the stats and health handles. Without a stat
    // table the prop starts with 1 hit point.
    if (Combat::Health* h = health.get())
        h->SetHealth(Engine::RoundToInt(table ? static_cast<double>(table->GetStat(Combat::Stats::HP, 1)) : 1.0));
}

void Destructible::OnEnable() {
    if (Combat::CombatEvents* hub = combatEvents.get())
        Keep(hub->OnTakeDamage.Subscribe([this](float p, int hp, const Combat::DamageResult& d) { HandleDamage(p, hp, d); }));
}

void Destructible::HandleDamage(float /*healthPercent*/, int currentHealth, const Combat::DamageResult& damage) {
    // The hub stays until Break ends, so hits can still arrive here after the killing one; without
    // this check they would fire the destroy events again.
    if (broken_) return;
    Play(hitSE, object().position());
    if (currentHealth > 0) return;
    broken_ = true;
    if (Combat::CombatEvents* hub = combatEvents.get()) hub->InvokeDestroyEvent(false, kDestroyPoints);
    animationHandle_.Kill();
    // Started on this component, with the handle kept so that OnDisable can stop a break in
    // progress.
    animationHandle_ = Engine::Routines::Start(*this, Break(this));
    Foundation::GameStaticEvents::InvokePropDestroyedEvent();
    const Combat::EntityStats* caster = damage.caster.get();
    if (!elementalCrystal || !caster || !caster->object().CompareTag(Foundation::Settings::playerTag)) return;
    const Combat::Element* element = Combat::Utils::GetElement(elementalCrystal->elementType);
    Player::CharacterEvents* events = caster->characterEvents ? caster->characterEvents.get()
                                                              : caster->object().GetComponent<Player::CharacterEvents>();
    if (element && events) events->InvokeElementInfusedEvent(element, -1.f);
}

// Takes a handle, not a pointer: the prop can be destroyed while the routine waits for a frame,
// and the handle then tests false.
Engine::Routine Destructible::Break(Engine::Handle<Destructible> self) {
    Engine::World& world = self->object().world();
    for (const Engine::Handle<Engine::Collider>& c : self->anyCollider2D)
        if (Engine::Collider* collider = c.get()) world.Destroy(*collider);
    if (Engine::Rigidbody* body = self->rb.get()) world.Destroy(*body);
    const Engine::Vec3 at = self->object().position();
    Play(self->destroySoundEffect, at);
    if (self->impactEffectSO) self->impactEffectSO->PlayImpactVfx(at);
    Engine::Animator* anim = self->animator.get();
    // Without a controller no state could end the wait below, so the whole object goes now.
    if (!anim || !anim->hasController()) {
        world.Destroy(self->object());
        co_return;
    }
    anim->SetBool(kDestroyFlag, true);
    for (;;) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        const Engine::Animator* a = self->animator.get();
        // Waits for layer 0 to enter the destroyed state; a vanished animator ends the wait too.
        // The controller must reach a state of that name, or the components below are not removed.
        if (!a || a->GetCurrentAnimatorStateInfo(0).IsName(kDestroyedState)) break;
    }
    // The broken look stays; the entity goes.
    if (Engine::Animator* a = self->animator.get()) world.Destroy(*a);
    for (const Engine::Handle<Engine::Component>& part : self->brokenDrops)
        if (Engine::Component* c = part.get()) world.Destroy(*c);
    if (Combat::Health* h = self->health.get()) world.Destroy(*h);
    if (Combat::EntityStats* s = self->entityStats.get()) world.Destroy(*s);
    if (Combat::CombatEvents* hub = self->combatEvents.get()) world.Destroy(*hub);
    // Last, since the lines above still read the handles held here.
    world.Destroy(*self);
}

}  // namespace Duskreach::Dungeon
