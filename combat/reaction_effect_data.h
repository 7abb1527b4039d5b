#pragma once
// Readers shared by the designer data of reaction effects: eases, layer masks and sizes.
#include "engine/flow/ease.h"
#include "engine/save/json.h"
#include "engine/physics/layer_mask.h"
#include "engine/core/math.h"

namespace Duskreach::Combat::ReactionData {

// "OutQuad" or its number; a missing member keeps the value.
void ReadEase(const Engine::Json& json, const char* name, Engine::Ease& ease);
// A bit mask number or a list of layer names.
void ReadLayerMask(const Engine::Json& json, const char* name, Engine::LayerMask& mask);
// {"x", "y", "z"} or one number for all three axes.
void ReadVec3(const Engine::Json& json, const char* name, Engine::Vec3& value);
// Reads a member with the record's own reader; a missing member keeps the value.
template <class T>
void Read(const Engine::Json& json, const char* name, T& field) {
    Engine::JsonDetail::ReadMember(json, name, field);
}

}  // namespace Duskreach::Combat::ReactionData
