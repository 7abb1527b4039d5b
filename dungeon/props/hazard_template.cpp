/*
 * Builds one hazard as a small tree from its asset: a holder with the spawner, a body below it
 * with the combat parts, trigger and EnvironmentHazard, and under the body a ring and a hidden
 * effect visual. The body has its visual and kind set before the spawner is added, so the spawner
 * finds it complete. The last step either configures it through the spawner or switches it off and
 * only prepares it.
 */
#include "dungeon/props/hazard_template.h"

#include "combat/combat_events.h"
#include "combat/contact_damage_dealer.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "dungeon/props/environment_hazard.h"
#include "dungeon/props/environment_hazard_spawner.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace Duskreach::Dungeon {

namespace {
// Over the floor's decoration, under the characters.
constexpr int kHazardSortingOrder = 5;
constexpr Engine::Color kHarmRing{0.95f, 0.35f, 0.15f, 0.85f};
constexpr Engine::Color kHelpRing{0.3f, 0.95f, 0.6f, 0.85f};
}  // namespace

// Damage or a condition makes a kind harmful even if it also heals. A stat change counts only when
// its amount is above zero, and an element alone is not help.
bool IsHelpfulHazard(const EnvironmentHazardSO& hazard) {
    return !hazard.dealsDamage && !hazard.appliesCondition && (hazard.grantsHeal || (hazard.appliesStatChanges && hazard.statsChangeAmount > 0.f));
}

EnvironmentHazardSpawner& CreateHazardSpawner(Engine::Object& parent, Engine::Vec3 localPosition, const EnvironmentHazardSO& so,
                                              bool configure) {
    Engine::World& world = parent.world();
    Engine::Object& holder = world.CreateObject("HazardSpawner", &parent);
    holder.SetLocalPosition(localPosition);
    Engine::Sprite look = Engine::SpriteFromJson(so.hazardLook);
    // The longer side sizes the ring, so it stays round and reaches past the ends of an oblong
    // sprite: a 1 by 2 look gives a ring of 2.6 by 2.6, while its trigger is 0.9 by 1.8.
    const float reach = std::max(look.size.x, look.size.y);
    Engine::ObjectTemplate recipe;
    recipe.name = look.name;
    recipe.build = [&](Engine::Object& o) {
        o.AddComponent<Combat::CombatEvents>();
        o.AddComponent<Combat::EntityStats>();
        o.AddComponent<Combat::Health>();
        o.AddComponent<Combat::ElementHandler>();
        o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kHazardSortingOrder});
        o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = look.size * 0.9f, .isTrigger = true});
        o.AddComponent<EnvironmentHazard>();
    };
    Engine::Object& body = world.Instantiate(recipe, &holder);
    auto& hazard = *body.GetComponent<EnvironmentHazard>();

    // The warning ring: its colour tells harm from help.
    Engine::Object& ring = world.CreateObject("Ring", &body);
    ring.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Ring", .shape = Engine::Shape::Ring, .size = {reach * 1.3f, reach * 1.3f},
                   .color = IsHelpfulHazard(so) ? kHelpRing : kHarmRing, .ringThickness = 0.18f},
        .sortingOrder = kHazardSortingOrder - 1});
    Engine::Sprite burst = Engine::SpriteFromJson(so.effectLook);
    Engine::Object& visual = world.CreateObject("Effect", &body);
    visual.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = burst, .sortingOrder = kHazardSortingOrder + 1});
    if (so.effectType == HazardEffectType::ContactEffect) {
        // A visual scaled to the radius carries a unit circle.
        const float radius = so.modifyScale ? 0.5f : so.areaEffectRange;
        visual.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = radius, .isTrigger = true});
        visual.AddComponent<Combat::ContactDamageDealer>();
    }
    visual.SetActive(false);
    hazard.effectVisual = &visual;
    // The spawner passes its asset only to hazards of the same kind, so this must be set before
    // InitializeHazard runs, now or later.
    hazard.hazardType = so.hazardType;

    auto& spawner = holder.AddComponent<EnvironmentHazardSpawner>();
    if (configure) {
        spawner.InitializeHazard(so);
    } else {
        // Only the body is switched off here; the returned spawner can still be given the asset
        // later.
        body.SetActive(false);
        hazard.Prepare(so);
    }
    return spawner;
}

}  // namespace Duskreach::Dungeon
