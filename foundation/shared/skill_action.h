#pragma once
// The skill-book slot or the kind of action that dealt a hit. None concerns the whole skill book.
#include "engine/save/json.h"

#include <string_view>

namespace Duskreach::Player {

enum class SkillAction : int {
    A = 0,
    B = 1,
    C = 2,
    D = 3,
    None = 4,
    NormalAttack = 5,
    Dodge = 6,
    TalentSkill = 7,
    CharacterPassive = 8,
    LastComboAttack = 9,
    Sprint = 10,
};

}  // namespace Duskreach::Player

// Tables keyed by a skill slot are written with the slot's name.
namespace Duskreach::Engine {
template <>
struct EnumNames<Player::SkillAction> {
    static constexpr std::string_view names[] = {"A",    "B",           "C",     "D",           "None",
                                                 "NormalAttack", "Dodge", "TalentSkill", "CharacterPassive",
                                                 "LastComboAttack", "Sprint"};
};
}  // namespace Duskreach::Engine
