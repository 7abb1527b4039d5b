#pragma once
// Reads an input action set from its definition file in the data folder.
#include "engine/input/input_actions.h"

#include <memory>
#include <string_view>

namespace Duskreach::Foundation {

// Throws Engine::InputError naming the file when it is missing or broken.
std::unique_ptr<Engine::InputActionSet> LoadInputDefinition(std::string_view relativeFile, Engine::InputService& input);

}  // namespace Duskreach::Foundation
