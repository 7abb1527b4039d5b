#include "assembly/character_template.h"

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
#include "engine/animation/animator.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"
#include "gear/gear_component.h"
#include "glyphs/glyph_path_component.h"
#include "player/animate_character.h"
#include "player/character.h"
#include "player/character_look.h"
#include "player/character_crowd_control_states.h"
#include "combat/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "assembly/attack_strikes.h"
#include "assembly/attack_swing_look.h"
#include "player/skill_indicator_manager.h"
#include "player/experience_drain_visual.h"
#include "player/skill_visual_effects.h"
#include "player/sprint_outline.h"

#include <tuple>

namespace Duskreach::Player {

namespace {

using Engine::LayerMask;

// The swing's trigger on a node that turns with the character's motion. It keeps the damage of the
// step the combo last handed it (the step's effects end with its swing); the attack strikes switch
// its collider on for the swing.
void MeleeHitbox(Engine::Object& root, Combat::MotionEvents& motion, Combat::CombatEvents& hub, Combat::CombatEntity& entity) {
    Engine::Object& pivot = root.world().CreateObject("MeleeRotation", &root);
    pivot.AddComponent<Combat::DamageColliderRotation>().motionEvents = &motion;
    Engine::Object& sword = root.world().CreateObject("MeleeHitbox", &pivot);
    sword.SetTag(std::string(Foundation::Settings::damageColliderTag));
    sword.SetLayer(LayerMask::NameToLayer("PlayerHitbox"));
    sword.SetLocalPosition({-0.8f, 0.f});  // the rotation node points its -x along the motion
    auto& collider = sword.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.9f, .isTrigger = true});
    collider.SetEnabled(false);
    sword.AddComponent<Combat::DamageSource>().respondToCombatEvents = true;
    auto& strikes = sword.AddComponent<AttackStrikes>();
    strikes.combatEvents = &hub;
    strikes.combatEntity = &entity;
    strikes.hitbox = &collider;
}

// The figure's generated look until the class gives its own, a soft shadow under it, and the ring
// shown at each level-up.
Engine::SpriteRenderer& Figure(Engine::Object& root, Character& character) {
    Engine::World& world = root.world();
    Engine::Object& shadow = world.CreateObject("Shadow", &root);
    shadow.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Shadow", .shape = Engine::Shape::Circle, .size = {0.8f, 0.3f}, .color = {0.f, 0.f, 0.f, 0.35f}},
        .sortingOrder = 4});
    shadow.SetLocalPosition({0.f, -0.15f});  // at the feet, below the figure's pivot
    character.shadow = &shadow;
    // The player's own ring at the feet, over a dark band so that it reads on the pale floors too:
    // no enemy has one in this colour.
    for (const auto& [name, size, colour, thickness, order] :
         {std::tuple{"PlayerRingShade", Engine::Vec2{1.38f, 0.66f}, Engine::Color{0.f, 0.f, 0.f, 0.5f}, 0.42f, 5},
          std::tuple{"PlayerRing", Engine::Vec2{1.28f, 0.58f}, Engine::Color{0.37f, 0.93f, 1.f, 0.95f}, 0.24f, 6}}) {
        Engine::Object& ring = world.CreateObject(name, &root);
        ring.SetLayer(root.layer());  // left out of the minimap with the player
        ring.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = name, .shape = Engine::Shape::Ring, .size = size, .color = colour, .ringThickness = thickness},
            .sortingOrder = order});
        ring.SetLocalPosition({0.f, -0.16f});
    }
    Engine::Object& levelUp = world.CreateObject("LevelUpEffect", &root, false);
    levelUp.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "LevelUp", .shape = Engine::Shape::Ring, .size = {1.4f, 1.4f}, .color = {1.f, 0.86f, 0.35f, 0.8f},
                   .ringThickness = 0.15f},
        .sortingOrder = 11});
    character.levelUpEffect = &levelUp;
    return root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Player", .shape = Engine::Shape::Capsule, .size = {0.6f, 0.9f}, .pivot = {0.5f, 0.2f},
                   .color = {0.85f, 0.85f, 0.9f, 1.f}, .outlineColor = {0.1f, 0.1f, 0.14f, 1.f}, .outlineWidth = 0.05f},
        .sortingOrder = 10});
}

}  // namespace

Engine::ObjectTemplate CharacterTemplate() {
    return {"Player", [](Engine::Object& o) {
                o.SetTag(std::string(Foundation::Settings::playerTag));
                o.SetLayer(LayerMask::NameToLayer("Player"));
                auto& hub = o.AddComponent<Combat::CombatEvents>();
                auto& characterEvents = o.AddComponent<CharacterEvents>();
                auto& motion = o.AddComponent<Combat::MotionEvents>();
                // A body that walls stop, and the trigger hurtbox that hitboxes and contact
                // fields find the stat sheet through.
                o.AddComponent<Engine::Rigidbody>(
                    Engine::RigidbodyDef{.linearDrag = 0.f, .gravityScale = 0.f, .freezeRotation = true});
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
                // The feet that enemy ground strikes look for, on a layer of its own so that a strike
                // aimed at the player can leave the enemies standing in it alone.
                Engine::Object& groundHitbox = o.world().CreateObject("GroundHitbox", &o);
                groundHitbox.SetTag(std::string(Foundation::Settings::groundHitbox));
                groundHitbox.SetLayer(LayerMask::NameToLayer("PlayerHitbox"));
                groundHitbox.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f, .isTrigger = true});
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
                o.AddComponent<CharacterCrowdControlStates>();
                o.AddComponent<Engine::Animator>(CharacterAnimatorController());
                auto& character = o.AddComponent<Character>();
                character.criticalHpPercent = 0.25f;
                character.shake01Percent = 0.1f;
                character.shake02Percent = 0.15f;
                character.shake03Percent = 0.25f;
                character.shake04Percent = 0.4f;
                character.shake05Percent = 0.6f;
                Engine::SpriteRenderer& figure = Figure(o, character);
                feedback.spriteRenderer = &figure;
                o.AddComponent<Gear::GearComponent>();
                // The listening glyph effects make their objects under this child.
                o.AddComponent<Glyphs::GlyphPathComponent>().glyphEffectsAnchor = &o.world().CreateObject("GlyphEffects", &o);
                auto& entity = o.AddComponent<Combat::CombatEntity>();
                entity.autoTargetsLayers = LayerMask::Only(LayerMask::NameToLayer("Enemy"));
                MeleeHitbox(o, motion, hub, entity);
                o.AddComponent<AttackSwingLook>().combatEvents = &hub;
                o.AddComponent<AnimateCharacter>();
                o.AddComponent<CharacterLook>();
                BuildSkillVisuals(o);
                BuildPlayerOutline(o, figure);
                BuildExperienceDrain(o);
                o.AddComponent<SkillVisualEffects>();
                BuildSkillIndicators(o);
            }};
}

}  // namespace Duskreach::Player
