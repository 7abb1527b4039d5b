// The designer readers the game calls directly, over arbitrary text: the biome settings and an
// enemy kind. A bad field is logged and takes its default; nothing crashes, nothing read is
// infinite or out of its range.
#include "fuzz/fuzz_target.h"

#include "dungeon/biome_manager.h"
#include "dungeon/enemy_kind.h"
#include "engine/assets/designer_field.h"
#include "engine/save/json.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    std::optional<Engine::Json> json = Engine::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Engine::DesignerFileScope reading("fuzz.json");

    const Dungeon::BiomeSettings settings = Dungeon::ReadBiomeSettings(*json);
    const int starting = static_cast<int>(settings.startingBiome);
    DUSKREACH_FUZZ_CHECK(starting >= 0 && starting < Dungeon::kBiomeCount, "a starting biome out of range");
    for (float f : {settings.initialBiomeShiftChance, settings.biomeShiftChanceIncrease, settings.biomeInitialWeight})
        DUSKREACH_FUZZ_CHECK(std::isfinite(f), "a biome setting is not finite");
    for (const auto& [reaction, row] : settings.reactionAffinitiesDictionary)
        for (const auto& [biome, weight] : row) DUSKREACH_FUZZ_CHECK(std::isfinite(weight), "an affinity is not finite");

    const Dungeon::EnemyKind kind = Dungeon::EnemyKind::Read(*json);
    DUSKREACH_FUZZ_CHECK(std::isfinite(kind.scalingFactor), "a scaling factor is not finite");
    for (int floor : {-1000000, -1, 0, 1, 30, 1000000}) DUSKREACH_FUZZ_CHECK(kind.GetSpawnWeight(floor) >= 0, "a weight below 0");

    // Every type of field the game reads this way, on every member.
    if (json->is_object())
        for (auto it = json->begin(); it != json->end(); ++it) {
            const float f = Engine::DesignerField(*json, it.key(), 1.f);
            DUSKREACH_FUZZ_CHECK(std::isfinite(f), "a float field is not finite");
            (void)Engine::DesignerField(*json, it.key(), 1);
            (void)Engine::DesignerField(*json, it.key(), true);
            (void)Engine::DesignerField(*json, it.key(), std::string());
            (void)Engine::DesignerField(*json, it.key(), std::vector<std::string>());
        }
    return 0;
}
