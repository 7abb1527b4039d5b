#pragma once
// Designer-data forms of the engine types that the reaction kinds' records read: eases, layer
// masks and sizes. Whatever reads one of these types from JSON includes this header, so that
// every reader takes the same form.
#include "engine/core/math.h"
#include "engine/flow/ease.h"
#include "engine/physics/layer_mask.h"
#include "engine/save/json.h"

namespace Duskreach::Engine {

// "OutQuad" or its number; an unknown name keeps the value.
void from_json(const Json& json, Ease& ease);
// A bit mask number or a list of layer names; a name no layer has is left out.
void from_json(const Json& json, LayerMask& mask);
// {"x", "y", "z"}, where a missing axis keeps its value, or one number for all three axes.
void from_json(const Json& json, Vec3& value);

}  // namespace Duskreach::Engine

namespace Duskreach::Combat::ReactionData {

// A prefab's layer mask member; a missing or null member keeps the mask.
void ReadLayerMask(const Engine::Json& json, const char* name, Engine::LayerMask& mask);

}  // namespace Duskreach::Combat::ReactionData
