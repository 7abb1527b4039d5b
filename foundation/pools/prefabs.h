#pragma once
// Template objects loaded by address. A template is a designer asset whose type has a registered
// builder: the builder adds the components and children to a fresh object and reads its
// settings from the asset's data. Code that owns a kind of object registers its builder once.
#include "engine/assets/assets.h"
#include "engine/core/world.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Foundation {

class Prefabs {
public:
    using Builder = std::function<void(Engine::Object& root, const Engine::Asset& asset)>;

    // A later registration for the same type replaces the earlier one.
    static void Register(std::string assetType, Builder builder);
    static void Unregister(std::string_view assetType);
    static bool IsRegistered(std::string_view assetType);
    // The recipe for the asset's objects, named after its address; none (logged) when its type
    // has no builder. The recipe keeps the asset alive.
    static std::optional<Engine::ObjectTemplate> TemplateOf(const Engine::AssetRef& asset);
};

}  // namespace Duskreach::Foundation
