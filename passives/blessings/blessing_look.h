#pragma once
// The generated looks of the blessings' visuals: a coloured shape on a child of the blessing's
// object, switched off until the blessing shows it.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace Duskreach::Passives {

Engine::Object& MakeBlessingLook(Engine::Object& parent, const char* name, Engine::Shape shape, float diameter,
                                 Engine::Color color, int sortingOrder = 2);

}  // namespace Duskreach::Passives
