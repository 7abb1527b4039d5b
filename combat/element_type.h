#pragma once
// The four elements an attack can carry.
#include "engine/core/enum_names.h"

namespace Duskreach::Combat {

enum class ElementType : int {
    Ignis = 0,
    Aqua = 1,
    Terra = 2,
    Venti = 3,
    None = 4,
};

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::ElementType> {
    static constexpr std::string_view names[] = {"Ignis", "Aqua", "Terra", "Venti", "None"};
};
}  // namespace Duskreach::Engine
