#pragma once
// The named set effects the tiers of data/gear may list, by kind. Each kind's designer tuning
// comes from data/set_effects/set_effects.json, which an entry's own "data" may override.
#include "engine/save/json.h"

namespace Duskreach::SetEffects {

// Registers every kind with the set abilities; the tuning file is read once, here.
void RegisterSetEffects();
// The same with tuning given by the caller (tests), kind to fields.
void RegisterSetEffects(const Engine::Json& tuning);

}  // namespace Duskreach::SetEffects
