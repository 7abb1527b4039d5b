/*
 * Reads a definition file's text from the data folder and builds an action set from it; a failed
 * read and a failed parse both leave as Engine::InputError.
 */
#include "foundation/settings/input_definition.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"

#include <string>

namespace Duskreach::Foundation {

std::unique_ptr<Engine::InputActionSet> LoadInputDefinition(std::string_view relativeFile, Engine::InputService& input) {
    const auto file = Engine::DataFolder::File(relativeFile);
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    if (!text) throw Engine::InputError("Input definition " + file.string() + " cannot be read: " + error);
    try {
        // The parser sees only the text, so the catch below puts the file's path in front of its
        // message.
        return Engine::InputActionSet::FromJson(*text, input);
    } catch (const Engine::InputError& e) {
        throw Engine::InputError("Input definition " + file.string() + ": " + e.what());
    }
}

}  // namespace Duskreach::Foundation
