/*
 * Builds the enemy body part by part, for ordinary enemies and bosses alike; the two differ only
 * in the brain type. One builder adds components to the root, creates the child objects and wires
 * later parts to earlier ones, so the order of its steps matters. Parts registered by name from
 * outside run last on every body. The object templates and the prefab registry both lead to this
 * same builder, so a body comes out alike by either route.
 */
#include "enemies/enemy_template.h"

#include "enemies/health_bar.h"

#include "enemies/enemy_rank_look.h"

#include "combat/combat_events.h"
#include "combat/combat_feedback.h"
#include "combat/contact_damage_dealer.h"
#include "combat/contact_damage_receiver.h"
#include "combat/condition_damage_handler.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/motion_handler.h"
#include "enemies/enemy.h"
#include "enemies/enemy_action_player.h"
#include "enemies/animate_enemy.h"
#include "enemies/reflection_shield.h"
#include "enemies/boss_ai.h"
#include "enemies/contact/contact_hitbox.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/telegraphs/enemy_ability_indicator_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "abilities/visuals/materialize_effect.h"
#include "foundation/pools/prefabs.h"
#include "foundation/shared/settings.h"

#include <map>

namespace Duskreach::Enemies {

using Engine::LayerMask;

namespace {
// The map is made on first use and never freed, so a part can be added from another file's static
// initialiser and the list still stands during program exit.
std::map<std::string, std::function<void(Engine::Object&)>>& BodyParts() {
    static auto& parts = *new std::map<std::string, std::function<void(Engine::Object&)>>();
    return parts;
}

// Brain is EnemyAI or BossAI; it must have the rangedTarget, raycastFilterLayer and
// lineOfSightLayerMask fields set below. The hub, the figure and the child objects are kept as
// references because later steps wire them into other parts.
template <class Brain>
void BuildBody(Engine::Object& o) {
                Engine::World& world = o.world();
                o.SetTag(std::string(Foundation::Settings::enemyTag));
                o.SetLayer(LayerMask::NameToLayer("Enemy"));
                auto& hub = o.AddComponent<Combat::CombatEvents>();
                auto& motion = o.AddComponent<Combat::MotionEvents>();
                // Gravity is off and rotation frozen, so the body neither falls nor tips over when
                // struck; with no drag, a velocity once given lasts until something changes it.
                o.AddComponent<Engine::Rigidbody>(
                    Engine::RigidbodyDef{.mass = 64.f, .linearDrag = 0.f, .gravityScale = 0.f, .freezeRotation = true});
                // The body walls stop, and the trigger hitboxes and strikes find.
                o.AddComponent<Engine::CapsuleCollider>(Engine::CapsuleColliderDef{.size = {0.5f, 0.7f}});
                o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
                o.AddComponent<Combat::EntityStats>();
                o.AddComponent<Combat::Health>();
                o.AddComponent<Combat::ConditionDamageHandler>();
                // The ledger every contact source (a ray, an aura, a storm) needs to touch the body.
                o.AddComponent<Combat::ContactDamageReceiver>();
                o.AddComponent<Combat::ElementHandler>();
                o.AddComponent<Combat::MotionHandler>().collisionLayerMask = LayerMask::Only(LayerMask::NameToLayer("Obstacle"));
                Engine::Object& shadow = world.CreateObject("Shadow", &o);
                // The sorting orders stack the body's drawing: shadow 4, figure 9, shield ring 12.
                shadow.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
                    .sprite = {.name = "Shadow", .shape = Engine::Shape::Circle, .size = {0.8f, 0.3f}, .color = {0.f, 0.f, 0.f, 0.35f}},
                    .sortingOrder = 4});
                shadow.SetLocalPosition({0.f, -0.15f});
                // The pivot sits a fifth of the way up: of the 0.9 height, 0.18 lies below the
                // body's origin and 0.72 above, which puts the origin near the feet, close to the
                // shadow's -0.15.
                auto& figure = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
                    .sprite = {.name = "Enemy", .shape = Engine::Shape::Capsule, .size = {0.7f, 0.9f}, .pivot = {0.5f, 0.2f},
                               .color = {0.8f, 0.3f, 0.3f, 1.f}, .outlineColor = {0.1f, 0.05f, 0.05f, 1.f}, .outlineWidth = 0.05f},
                    .sortingOrder = 9});
                auto& feedback = o.AddComponent<Combat::CombatFeedback>();
                feedback.combatEvents = &hub;
                feedback.spriteRenderer = &figure;
                o.AddComponent<EnemyRankLook>();
                o.AddComponent<Abilities::Visuals::MaterializeEffect>().combatEvents = &hub;
                Engine::Object& hitBoxes = world.CreateObject("HitBoxes", &o);
                Engine::Object& ground = world.CreateObject("GroundHitbox", &hitBoxes);
                ground.SetTag(std::string(Foundation::Settings::groundHitbox));
                ground.SetLayer(LayerMask::NameToLayer("GroundHitbox"));
                ground.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
                // The body's touch: off until a contact step arms it and announces a charge.
                Engine::Object& contact = world.CreateObject("ContactHitbox", &hitBoxes);
                contact.SetLayer(LayerMask::NameToLayer("EnemyHitbox"));
                contact.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.45f, .isTrigger = true});
                contact.AddComponent<Combat::ContactDamageDealer>().layerMask = LayerMask::Only(LayerMask::NameToLayer("Player"));
                // Switched off once its collider, dealer and mask are in place; the ContactHitbox
                // added next sits on the root, so switching this child off does not disable it.
                contact.SetActive(false);
                o.AddComponent<Contact::ContactHitbox>().hitbox = contact;
                Engine::Object& status = world.CreateObject("Status", &o);
                Engine::Object& rangedTarget = world.CreateObject("RangedTarget", &o);
                rangedTarget.SetLocalPosition({0.f, 0.4f});
                Engine::Object& text = world.CreateObject("TextFeedback", &o);
                text.SetLocalPosition({0.f, 1.f});
                o.AddComponent<EnemyPathFinding>();
                Telegraphs::EnemyAbilityIndicatorManager::Build(o);
                auto& brain = o.AddComponent<Brain>();
                brain.rangedTarget = rangedTarget;
                brain.raycastFilterLayer = LayerMask::Only(LayerMask::NameToLayer("Obstacle"));
                // The sight mask takes in the player as well as the obstacles, whereas the filter
                // mask above holds obstacles only, so a sight ray can end on either of them.
                brain.lineOfSightLayerMask = LayerMask::Only(LayerMask::NameToLayer("Obstacle")) |
                                             LayerMask::Only(LayerMask::NameToLayer("Player"));
                o.AddComponent<EnemyActionPlayer>();
                // The kinds' clips are designer data; the animator carries their playback speed.
                o.AddComponent<Engine::Animator>();
                o.AddComponent<AnimateEnemy>();
                // The reflection shield sits in its own child with its look, a pale ring round
                // the body, shown only while a shield is up.
                Engine::Object& shieldHolder = world.CreateObject("ReflectionShield", &o);
                Engine::Object& shieldLook = world.CreateObject("ShieldVisual", &shieldHolder);
                shieldLook.SetLocalPosition({0.f, 0.3f});
                shieldLook.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
                    .sprite = {.name = "ReflectionShield", .shape = Engine::Shape::Ring, .size = {1.2f, 1.3f},
                               .color = {0.75f, 0.9f, 1.f, 0.8f}, .ringThickness = 0.12f},
                    .sortingOrder = 12});
                auto& shield = shieldHolder.AddComponent<EnemyReflectionShield>();
                shield.visualEffect = shieldLook;
                // Only the look is hidden; its holder stays active, so the shield component on it
                // is not disabled.
                shieldLook.SetActive(false);
                // Enemy is added after the objects it points at; the health bar and the conditions
                // display are both built under the status point and share the root's hub.
                auto& enemy = o.AddComponent<Enemy>();
                enemy.statusTransform = status;
                enemy.healthBar = &HealthBar::Build(status, &hub);
                enemy.conditionsDisplay = &Combat::ConditionsDisplay::Build(status, &hub, &motion);
                enemy.shadowPrefab = shadow;
                enemy.hitBoxes = hitBoxes;
                enemy.rangedTargetTransform = rangedTarget;
                enemy.textFeedbackTransform = text;
                // Outside parts run in name order, since the map is sorted, and come last so that
                // they find the finished body, Enemy included.
                for (const auto& [name, build] : BodyParts()) build(o);
}
}  // namespace

Engine::ObjectTemplate EnemyTemplate() { return {kEnemyTemplateKey, [](Engine::Object& o) { BuildBody<EnemyAI>(o); }}; }
Engine::ObjectTemplate BossTemplate() { return {kBossTemplateKey, [](Engine::Object& o) { BuildBody<BossAI>(o); }}; }

// Writing through the map's index is what lets a later part replace one of the same name; bodies
// already built keep what they were built with, so add parts before the first spawn.
void AddBodyPart(const std::string& name, std::function<void(Engine::Object&)> build) { BodyParts()[name] = std::move(build); }

void RegisterEnemyTemplate() {
    Engine::ComponentTypes::Register<Enemy>("Enemy");
    // The asset is ignored: the body is the same for every asset of the type, and the root handed
    // in is filled in place.
    Foundation::Prefabs::Register(kEnemyTemplateKey, [](Engine::Object& root, const Engine::Asset&) {
        EnemyTemplate().build(root);
    });
    Foundation::Prefabs::Register(kBossTemplateKey, [](Engine::Object& root, const Engine::Asset&) {
        BossTemplate().build(root);
    });
}

}  // namespace Duskreach::Enemies
