#pragma once
// The slot kind of a passive: StatBoost passives fill the stat-boost slots of a run, every other
// kind the executable slots. The kind also picks the HUD slot layout.
#include "engine/core/enum_names.h"
#include "engine/save/json.h"

namespace Duskreach::Passives {

enum class PassiveType : int { Constant = 0, Stacking = 1, Timer = 2, Restrained = 3, Aura = 4, StatBoost = 5 };

}  // namespace Duskreach::Passives

namespace Duskreach::Engine {
template <>
struct EnumNames<Passives::PassiveType> {
    static constexpr std::string_view names[] = {"Constant", "Stacking", "Timer", "Restrained", "Aura", "StatBoost"};
};
}  // namespace Duskreach::Engine
