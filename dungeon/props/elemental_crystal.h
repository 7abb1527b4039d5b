#pragma once
// A prop's crystal: breaking the prop with the player's attack infuses this element into the
// player's attacks until the next infusion.
#include "combat/element_type.h"
#include "engine/save/json.h"

namespace Duskreach::Dungeon {

struct ElementalCrystal {
    Combat::ElementType elementType = Combat::ElementType::None;
};
DUSKREACH_RECORD_READER(ElementalCrystal, elementType)

}  // namespace Duskreach::Dungeon
