#pragma once
// One of the four elements an attack can carry: how long it stays on an entity as the
// reactant, how its icon looks, and the effect it runs each time it lands or renews.
// The game's elements are designer data held by the shared resource set.
#include "combat/element_effect.h"
#include "combat/element_type.h"
#include "engine/save/json.h"
#include "engine/core/math.h"

#include <memory>
#include <span>
#include <string>

namespace Duskreach::Combat {

class EntityStats;
class Health;

class Element {
public:
    ElementType elementType = ElementType::None;
    // Addresses of the icon's sprite and material.
    std::string elementIcon;
    std::string elementMaterial;
    // Tint of the weapon infusion effect.
    Engine::Color elementColor{};
    // Seconds it stays as the reactant.
    float elementDuration = 0.f;
    // None when the element has no effect.
    std::shared_ptr<const ElementEffect> elementEffect;

    static constexpr float kBurnTickInterval = 0.25f;

    // Starts one burn on the target: a tick at once and one every 0.25 s for burnDuration
    // seconds, growing with each tick. Each call is an independent burn. The target needs a stat
    // sheet and a combat hub next to its health.
    static void ApplyBurn(EntityStats* applier, Health* target, float burnDuration);

    // The first element of that type in the list; none when there is none.
    static const Element* Find(std::span<const Element> elements, ElementType type);
};

void from_json(const Engine::Json& json, Element& element);
// Colours are written [r, g, b, a] or {"r", "g", "b", "a"}; a missing channel keeps its value.
void ReadColor(const Engine::Json& json, Engine::Color& color);

}  // namespace Duskreach::Combat
