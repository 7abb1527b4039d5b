/*
 * Multiplies an element's colour, tint and group alpha, then lets the material, if set, alter the
 * result.
 */
#include "engine/canvas/graphic.h"

namespace Duskreach::Engine {

Color Graphic::FinalColor(float groupAlpha) const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * groupAlpha};
    return material_ ? ApplyMaterialEffects(c, material_.get(), nullptr) : c;
}

}  // namespace Duskreach::Engine
