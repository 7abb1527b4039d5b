#pragma once
// The situation that adds an enemy move's utility to its weight. OnDeath and OnSpawn are no
// bonus: they mark the move played at death or at a boss's spawn, never drawn otherwise.
#include "engine/core/enum_names.h"

namespace Duskreach::Abilities {

enum class MoveUtilityType : int {
    None = 0,
    ReactantOnSelf = 1,
    ReactantOnPlayer = 2,
    ReactionOnSelf = 3,
    ReactionOnPlayer = 4,
    PlayerDistance = 5,
    HPSelf = 6,
    HPPlayer = 7,
    AlliesInRange = 8,
    LowHpAlly = 9,
    OnDeath = 10,
    OnSpawn = 11,
    PoisonOnSelf = 12,
    PoisonOnPlayer = 13,
    BleedOnSelf = 14,
    BleedOnPlayer = 15,
    DecayOnSelf = 16,
    DecayOnPlayer = 17,
};

}  // namespace Duskreach::Abilities

namespace Duskreach::Engine {
template <>
struct EnumNames<Abilities::MoveUtilityType> {
    static constexpr std::string_view names[] = {"None", "ReactantOnSelf", "ReactantOnPlayer", "ReactionOnSelf",
                                                 "ReactionOnPlayer", "PlayerDistance", "HPSelf", "HPPlayer",
                                                 "AlliesInRange", "LowHpAlly", "OnDeath", "OnSpawn", "PoisonOnSelf",
                                                 "PoisonOnPlayer", "BleedOnSelf", "BleedOnPlayer", "DecayOnSelf",
                                                 "DecayOnPlayer"};
};
}  // namespace Duskreach::Engine
