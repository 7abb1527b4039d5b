/*
 * Describes how a player object is assembled, as a template that is run on a new object. The event
 * components go on first, since the combat feedback and the melee hitbox are given pointers to
 * them further down. Body, stats, handlers and control components follow on the same object, and
 * the sword trigger comes last, on two nested child objects.
 */
#include "player/character_template.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/combat_feedback.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_receiver.h"
#include "combat/damage_collider_rotation.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/motion_handler.h"
#include "combat/stamina.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/settings.h"
#include "player/character.h"
#include "player/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

namespace Duskreach::Player {

namespace {

using Engine::LayerMask;

// The swing's trigger on a node that turns with the character's motion. It stays armed with the
// step the combo last handed it; the attack animation switches its collider on for the swing.
void MeleeHitbox(Engine::Object& root, Combat::MotionEvents& motion) {
    // The sword hangs under the pivot rather than under the root, so turning the pivot carries it
    // round the player while the body itself stays unrotated.
    Engine::Object& pivot = root.world().CreateObject("MeleeRotation", &root);
    pivot.AddComponent<Combat::DamageColliderRotation>().motionEvents = &motion;
    Engine::Object& sword = root.world().CreateObject("MeleeHitbox", &pivot);
    sword.SetTag(std::string(Foundation::Settings::damageColliderTag));
    sword.SetLayer(LayerMask::NameToLayer("PlayerHitbox"));
    sword.SetLocalPosition({-0.8f, 0.f});  // the rotation node points its -x along the motion
    // With its centre 0.8 out and a radius of 0.9, the circle reaches from 1.7 in front of the
    // pivot to 0.1 behind it, so a target pressed against the player is still covered.
    sword.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.9f, .isTrigger = true}).SetEnabled(false);
    sword.AddComponent<Combat::DamageSource>().respondToCombatEvents = true;
}

}  // namespace

Engine::ObjectTemplate CharacterTemplate() {
    // The lambda captures nothing and looks its layers up by name on each run, so the layer names
    // have to be known by the time a player is made, not when this function is called.
    return {"Player", [](Engine::Object& o) {
                o.SetTag(std::string(Foundation::Settings::playerTag));
                o.SetLayer(LayerMask::NameToLayer("Player"));
                // These references are used again after many more AddComponent calls, so the
                // wiring below relies on components keeping their address once added.
                auto& hub = o.AddComponent<Combat::CombatEvents>();
                auto& characterEvents = o.AddComponent<CharacterEvents>();
                auto& motion = o.AddComponent<Combat::MotionEvents>();
                // A body that walls stop, and the trigger hurtbox that hitboxes and contact
                // fields find the stat sheet through.
                o.AddComponent<Engine::Rigidbody>(
                    Engine::RigidbodyDef{.linearDrag = 0.f, .gravityScale = 0.f, .freezeRotation = true});
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
                // The trigger extends 0.1 past the solid circle, so an object stopped at the
                // body's edge still overlaps the hurtbox.
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
                o.AddComponent<Combat::EntityStats>();
                o.AddComponent<Combat::Health>();
                o.AddComponent<Combat::Mana>();
                o.AddComponent<Combat::Stamina>();
                o.AddComponent<Combat::Experience>();
                o.AddComponent<Combat::ContactDamageReceiver>();
                o.AddComponent<Combat::ConditionDamageHandler>();
                o.AddComponent<Combat::ElementHandler>();
                o.AddComponent<Combat::MotionHandler>().collisionLayerMask = LayerMask::Only(LayerMask::NameToLayer("Obstacle"));
                auto& feedback = o.AddComponent<Combat::CombatFeedback>();
                feedback.combatEvents = &hub;
                feedback.characterEvents = &characterEvents;
                o.AddComponent<PlayerController>();
                o.AddComponent<CharacterSkillManager>();
                o.AddComponent<Character>();
                o.AddComponent<Combat::CombatEntity>().autoTargetsLayers = LayerMask::Only(LayerMask::NameToLayer("Enemy"));
                MeleeHitbox(o, motion);
            }};
}

}  // namespace Duskreach::Player
