/*
 * Plain data for the colours of combat texts, together with the functions that fill it from JSON.
 */
#pragma once
// The colours of floating combat texts, held by the shared resource set.
#include "engine/save/json.h"
#include "engine/core/math.h"
#include "foundation/shared/reaction_type.h"

#include <vector>

namespace Duskreach::Combat {
}

namespace Duskreach::Foundation {

struct ReactionColor {
    Combat::ReactionType type{};
    Engine::Color color{};
};

// The braces zero-initialise or default each colour, so a fresh object holds no indeterminate
// values.
struct FeedbackTextSettings {
    Engine::Color defaultPhysicalDamageColor{};
    Engine::Color defaultElementalDamageColor{};
    Engine::Color reactionColor{};
    Engine::Color playerPhysicalDamageColor{};
    Engine::Color playerElementalDamageColor{};
    Engine::Color healColor{};
    Engine::Color manaColor{};
    Engine::Color poisonDamageColor{};
    Engine::Color bleedDamageColor{};
    Engine::Color decayDamageColor{};
    Engine::Color burnDamageColor{};
    // A list, not a map, so nothing here stops a reaction from appearing twice.
    std::vector<ReactionColor> reactionColors;
};

// Declared in the records' own namespace, so argument-dependent lookup can find them.
void from_json(const Engine::Json& json, ReactionColor& record);
void from_json(const Engine::Json& json, FeedbackTextSettings& record);

}  // namespace Duskreach::Foundation
