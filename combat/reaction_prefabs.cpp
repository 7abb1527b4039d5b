/*
 * Defines the pooled objects of the reactions in two parts: builders that assemble an object from
 * its asset's data, and rows that give the pool manager an address, a size and a component name.
 * Register ties builders to asset types and component classes to names, so it has to come before a
 * pool is filled from the rows.
 */
#include "combat/reaction_prefabs.h"

#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/erode_visual_effect.h"
#include "combat/reaction_effect_data.h"
#include "combat/sandstorm_visual_effect.h"
#include "engine/assets/designer_field.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_object_component.h"
#include "foundation/pools/prefabs.h"

namespace Duskreach::Combat {

namespace {

struct Row {
    const char* address;
    const char* component;
};
// The component names are plain text matched against those in Register, so the compiler does not
// catch a misspelling. An object built for an address must carry the component named beside it.
constexpr Row kRows[] = {
    {"Reactions/Quench", "PoolObjectComponent"},       {"Reactions/Freeze", "PoolObjectComponent"},
    {"Reactions/Eruption", "PoolObjectComponent"},     {"Reactions/Landslide", "PoolObjectComponent"},
    {"Reactions/Ignite", "DamageSource"},              {"Reactions/Blaze", "ContactDamageDealer"},
    {"Reactions/Gale", "ContactDamageDealer"},         {"Reactions/Sandstorm", "ContactDamageDealer"},
    {"Reactions/Quicksand", "ContactDamageDealer"},    {"Reactions/Erode", "ErodeVisualEffect"},
};

void Layer(Engine::Object& root, const Engine::Json& data) {
    const std::string layer = Engine::DesignerField(data, "layer", std::string());
    // Without a layer setting the root keeps the layer it already has.
    if (!layer.empty()) root.SetLayer(Engine::LayerMask::NameToLayer(layer));
}

// A trigger circle on a kinematic body that never sleeps, so that contacts keep coming.
void TriggerArea(Engine::Object& root, const Engine::Json& data) {
    Layer(root, data);
    root.SetTag(Engine::DesignerField(data, "tag", std::string("Untagged")));
    // Kinematic, so forces and collisions do not push the area away; it moves only when code moves
    // it.
    root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = Engine::DesignerField(data, "radius", 0.5f), .isTrigger = true});
}

// Settings the asset leaves out keep the dealer's own defaults. The cooldown is a starting value:
// QuicksandEffect, for one, sets its own at each activation.
void Field(Engine::Object& root, const Engine::Json& data) {
    TriggerArea(root, data);
    auto& dealer = root.AddComponent<ContactDamageDealer>();
    ReactionData::ReadLayerMask(data, "layerMask", dealer.layerMask);
    dealer.contactCooldown = Engine::DesignerField(data, "contactCooldown", dealer.contactCooldown);
}

}  // namespace

void ReactionPrefabs::Register() {
    Engine::ComponentTypes::Register<Foundation::PoolObjectComponent>("PoolObjectComponent");
    Engine::ComponentTypes::Register<DamageSource>("DamageSource");
    Engine::ComponentTypes::Register<ContactDamageDealer>("ContactDamageDealer");
    Engine::ComponentTypes::Register<ErodeVisualEffect>("ErodeVisualEffect");
    using Foundation::Prefabs;
    // Has no body or collider and so makes no contacts; the PoolObjectComponent is there to give
    // the pool a component to hand out.
    Prefabs::Register("ReactionVisual", [](Engine::Object& root, const Engine::Asset& asset) {
        Layer(root, asset.data);
        root.AddComponent<Foundation::PoolObjectComponent>();
    });
    Prefabs::Register("ReactionBlast", [](Engine::Object& root, const Engine::Asset& asset) {
        TriggerArea(root, asset.data);
        // Hits on the ground are an opt-in of the asset.
        root.AddComponent<DamageSource>().collideGroundHitbox = Engine::DesignerField(asset.data, "collideGroundHitbox", false);
    });
    Prefabs::Register("ReactionField", [](Engine::Object& root, const Engine::Asset& asset) { Field(root, asset.data); });
    Prefabs::Register("SandstormField", [](Engine::Object& root, const Engine::Asset& asset) {
        // The same build as ReactionField, done first so that the dealer is already on the root
        // when the sandstorm's component is added.
        Field(root, asset.data);
        root.AddComponent<SandstormVisualEffect>();
    });
    Prefabs::Register("ErosionVisual", [](Engine::Object& root, const Engine::Asset& asset) {
        // This prefab gets no layer, body or collider here, only the component and its mask, which
        // keeps its default if the asset names none.
        ReactionData::ReadLayerMask(asset.data, "layerMask", root.AddComponent<ErodeVisualEffect>().layerMask);
    });
}

// The size applies to each row, not to the total: size 4 gives ten rows with a poolSize of 4 each.
std::vector<Foundation::PoolManager::Pool> ReactionPrefabs::PoolRows(int size) {
    std::vector<Foundation::PoolManager::Pool> rows;
    for (const Row& r : kRows) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = r.address;
        row.poolSize = size;
        row.componentType = r.component;
        row.preloadPrefab = true;
        row.disposable = false;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace Duskreach::Combat
