// The sprite readers over arbitrary text: a sprite, a picture asset, a sprite atlas asset and a
// tile kind. Bad fields are logged and skipped; nothing may throw out of a reader or crash.
#include "fuzz/fuzz_target.h"

#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_layer.h"
#include "foundation/resources/sprite_atlas.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    const std::string_view text = Fuzz::Text(data, size);

    nlohmann::json plain = nlohmann::json::parse(text, nullptr, false);
    if (!plain.is_discarded()) {
        (void)Engine::SpriteFromJson(plain);
        (void)Engine::TileKindFromJson(plain);
        Engine::Color color;
        (void)Engine::ColorFromJson(plain, color);
    }

    std::optional<Engine::Json> json = Engine::ParseJson(text);
    if (!json) return 0;
    Engine::Asset asset;
    asset.type = Foundation::SpriteAtlas::kAssetType;
    asset.address = "Atlas_Fuzz";
    asset.data = std::move(*json);
    std::shared_ptr<const Foundation::SpriteAtlas> atlas = Foundation::SpriteAtlas::FromAsset(asset);
    DUSKREACH_FUZZ_CHECK(atlas != nullptr, "an atlas asset gives no atlas");
    for (const auto& [name, sprite] : atlas->sprites)
        DUSKREACH_FUZZ_CHECK(atlas->GetSprite(name) == &sprite, "an atlas sprite cannot be found by its name");
    asset.type = "Sprite";
    (void)Foundation::SpriteFromAsset(asset);
    return 0;
}
