/*
 * Leaves a healing area where something carrying the configured element is destroyed.
 * HandleDestroyWithReactant fixes the heal amount and starts SpringRoutine, which then works from
 * its own copy of the settings. The routine creates the look, heals matching player colliders tick
 * by tick and finally destroys the look. The cooldown belongs to the component and runs apart from
 * the springs.
 */
#include "talents/sustain/healing_spring_component.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/health.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

#include <array>

namespace Duskreach::Glyphs::Effects {

namespace {

// Passed by value into the routine, so the settings outlive the component that supplied them.
struct Spring {
    Engine::World* world;
    Engine::Vec3 at;
    float radius, duration, tick;
    int heal;
    Engine::LayerMask mask;
    const Foundation::SoundEffectSO* sound;
};

// Runs to its end even when the talent goes: the look is always removed.
Engine::Routine SpringRoutine(Spring spring, Engine::ObjectTemplate look) {
    Engine::ObjectHandle shown;
    // A template without a build function leaves the handle empty, and the spring heals unseen.
    if (look.build) {
        Engine::Object& o = spring.world->Instantiate(look);
        o.SetPosition(spring.at);
        shown = &o;
    }
    std::array<Engine::Collider*, HealingSpringComponent::kBufferSize> buffer{};
    float elapsed = 0.f;
    while (elapsed < spring.duration) {
        // Counted before the wait, so the first heal comes at once. With a duration of 5 and a
        // tick of 2, heals come at 0, 2 and 4 seconds, and the look goes at 6.
        elapsed += spring.tick;
        for (Engine::Collider* collider : OverlapInto(*spring.world, spring.at, spring.radius, spring.mask, buffer)) {
            // Trigger colliders (hitboxes) never count.
            if (collider->isTrigger() || !collider->object().CompareTag("Player")) continue;
            if (Combat::Health* health = collider->object().GetComponent<Combat::Health>()) {
                health->Heal(static_cast<float>(spring.heal), Combat::HealType::None);
                // The collider's centre is two-dimensional, so the sound is placed at depth 0.
                const Engine::Vec2 c = collider->center();
                PlaySoundAt(spring.sound, {c.x, c.y, 0.f});
            }
        }
        co_await Engine::WaitSeconds(spring.tick);
    }
    // Other code may have destroyed the look during the waits, so the handle is checked first.
    if (Engine::Object* o = shown.get()) o->world().Destroy(*o);
}

}  // namespace

void HealingSpringComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnDestroyWithReactant.Subscribe(this, &HealingSpringComponent::HandleDestroyWithReactant);
    onCooldown = false;
    cooldownTimer = 0.f;
}

void HealingSpringComponent::HandleDestroyWithReactant(const Combat::Element* element, Combat::ElementHandler* handler) {
    Player::Character* c = character.get();
    if (onCooldown || !c || !handler || !element || element->elementType != elementType) return;
    onCooldown = true;
    // Set once from the maximum health at this moment; a later change of the maximum does not
    // alter a running spring.
    const int heal = RoundHalfEven(PercentOfMaxHp(*c, percentageHeal) + baseHealAmount);
    // The returned handle is not kept, so nothing here stops a spring early, and a cooldown
    // shorter than the duration lets several stand at once.
    Engine::Routines::Start(SpringRoutine(
        {&object().world(), handler->object().position(), effectRadius, effectDuration, tickDuration, heal, layerMask, healSoundEffect},
        visualEffect));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
