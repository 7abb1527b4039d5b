#pragma once
// The fill of a ground telegraph: each frame "_Duration" on the material rises by the frame's
// share of the timer (0 at the start, 1 when the attack lands); once the timer has run out the
// telegraph's object is switched off. The last value written may pass 1 by one frame's share.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/render/material.h"

#include <memory>

namespace Duskreach::Enemies::Telegraphs {

inline const int kDurationProperty = Engine::Shader::PropertyToID("_Duration");

Engine::Routine TelegraphCountdown(Engine::ObjectHandle telegraph, std::shared_ptr<Engine::Material> material, float timer);

}  // namespace Duskreach::Enemies::Telegraphs
