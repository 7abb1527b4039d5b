#pragma once
// The four elements an attack can carry.
namespace Duskreach::Combat {

enum class ElementType : int {
    Ignis = 0,
    Aqua = 1,
    Terra = 2,
    Venti = 3,
    None = 4,
};

}  // namespace Duskreach::Combat
