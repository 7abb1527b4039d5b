/*
 * Registers ThornedSiphonZone under its component name, and a builder for the thorn zone template
 * type that adds this component to the root object without reading the asset.
 */
#include "talents/talent_prefabs.h"

#include "engine/core/world.h"
#include "foundation/pools/prefabs.h"
#include "talents/damage/thorned_siphon_zone.h"

namespace Duskreach::Glyphs::Effects {

void TalentPrefabs::Register() {
    Engine::ComponentTypes::Register<ThornedSiphonZone>("ThornedSiphonZone");
    Foundation::Prefabs::Register(kThornZoneType, [](Engine::Object& root, const Engine::Asset&) { root.AddComponent<ThornedSiphonZone>(); });
}

}  // namespace Duskreach::Glyphs::Effects
