#pragma once
// The looks of a room's lighting: the dimmed look of a room not yet entered, the lit look, the
// glow of lit scenery, and a fading material whose slider runs from dimmed (0) to lit (1). The
// slider is a property of our own: the renderers read "_Alpha_Slider" as transparency, and a
// dimmed room is to be seen, only darker.
#include "engine/render/material.h"

#include <memory>

namespace Duskreach::Dungeon {

class RoomMaterials {
public:
    static constexpr const char* kAlphaSlider = "_LitSlider";

    static const std::shared_ptr<Engine::Material>& Dimmed();
    static const std::shared_ptr<Engine::Material>& Lit();
    static const std::shared_ptr<Engine::Material>& Glow();
    // A new fading material at slider 0.
    static std::shared_ptr<Engine::Material> NewVariableLit();
    // Sets the slider and the colour it stands for.
    static void SetSlider(Engine::Material& material, float value);
};

}  // namespace Duskreach::Dungeon
