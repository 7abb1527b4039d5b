/*
 * Numbers the feedback effects and lists their names for the engine's enum name lookup.
 */
#pragma once
// Screen and haptic effects, raised through GameStaticEvents::OnFeedbackEffectActivated.
#include "engine/core/enum_names.h"

namespace Duskreach::Foundation {

// The values run from 0 without gaps, matching the name table below. A new effect needs an entry
// in both, at the same position.
enum class FeedbackEffectType : int {
    None = 0,
    Normal = 1,
    CriticalHp = 2,
    CriticalHit = 3,
    Frozen = 4,
    Unfrozen = 5,
    Death = 6,
    Shake01 = 7,
    Shake02 = 8,
    Shake03 = 9,
    Shake04 = 10,
    Shake05 = 11,
    Haptic01 = 12,
    Haptic02 = 13,
    Haptic03 = 14,
    DamageFlash = 15,
};

}  // namespace Duskreach::Foundation

namespace Duskreach::Engine {
template <>
struct EnumNames<Foundation::FeedbackEffectType> {
    // Kept in value order: Shake01 is 7 and its name is the eighth entry.
    static constexpr std::string_view names[] = {"None", "Normal", "CriticalHp", "CriticalHit", "Frozen", "Unfrozen",
                                                 "Death", "Shake01", "Shake02", "Shake03", "Shake04", "Shake05",
                                                 "Haptic01", "Haptic02", "Haptic03", "DamageFlash"};
};
}  // namespace Duskreach::Engine
