/*
 * Maps asset types to builder functions and wraps a loaded asset and its builder into a template
 * that PoolManager can instantiate.
 */
#include "foundation/pools/prefabs.h"

#include "engine/assets/designer_field.h"

#include "engine/core/log.h"

#include <map>

namespace Duskreach::Foundation {
namespace {

// A function-local static is built on first use, so builders can be registered during static
// initialization in any order.
std::map<std::string, Prefabs::Builder, std::less<>>& Builders() {
    static std::map<std::string, Prefabs::Builder, std::less<>> builders;
    return builders;
}

}  // namespace

// Registering a type again replaces its builder.
void Prefabs::Register(std::string assetType, Builder builder) { Builders()[std::move(assetType)] = std::move(builder); }

void Prefabs::Unregister(std::string_view assetType) {
    if (auto it = Builders().find(assetType); it != Builders().end()) Builders().erase(it);
}

bool Prefabs::IsRegistered(std::string_view assetType) { return Builders().find(assetType) != Builders().end(); }

std::optional<Engine::ObjectTemplate> Prefabs::TemplateOf(const Engine::AssetRef& asset) {
    if (!asset) return std::nullopt;
    auto it = Builders().find(asset->type);
    if (it == Builders().end()) {
        Engine::Log::Error("No template builder for asset type \"{}\": {}", asset->type, asset->address);
        return std::nullopt;
    }
    // The template holds its own copies of builder and asset, so a later Unregister does not
    // affect it.
    Builder builder = it->second;
    return Engine::ObjectTemplate{asset->address, [builder, asset](Engine::Object& root) {
        // Stays in force until the builder returns.
        Engine::DesignerFileScope reading(*asset);
        builder(root, *asset);
    }};
}

}  // namespace Duskreach::Foundation
