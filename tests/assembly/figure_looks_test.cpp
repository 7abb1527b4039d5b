// What tells the player's figure from the enemies and the bosses and elites from the walls, on the
// shipped data: every class against every enemy look, the rank rings against every biome's tiles.
#include "enemies/enemy_rank_look.h"
#include "engine/core/math.h"
#include "engine/save/json.h"
#include "foundation/shared/resource_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(DUSKREACH_SOURCE_DIR) / "data";

Engine::Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Engine::Json::parse(in);
}

Engine::Color ColourAt(const Engine::Json& json, const char* name) {
    Engine::Color c{};
    Foundation::ResourceJson::ReadColor(json, name, c);
    return c;
}

float Distance(Engine::Color a, Engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

float Lightness(Engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The floor and wall colours of a biome's rooms (the rugs and stones lie here and there on them).
void TileColours(const Engine::Json& json, std::vector<Engine::Color>& into) {
    if (json.is_object()) {
        if (json.contains("name") && json["name"].is_string() && json.contains("color") && json["color"].is_string()) {
            const std::string name = json["name"];
            if (name.starts_with("Floor") || name.starts_with("Wall")) into.push_back(ColourAt(json, "color"));
        }
        for (const auto& [key, value] : json.items()) TileColours(value, into);
    } else if (json.is_array()) {
        for (const auto& value : json) TileColours(value, into);
    }
}

TEST(FigureLooksTest, NoClassIsDrawnInAnEnemysColoursAndEveryClassHasALightOutline) {
    std::map<std::string, Engine::Color> enemies;
    for (const auto& file : fs::directory_iterator(kData / "enemies" / "looks"))
        enemies[file.path().stem().string()] = ColourAt(Read(file.path())["data"], "figureColor");
    ASSERT_GT(enemies.size(), 10u);
    int classes = 0;
    for (const auto& file : fs::directory_iterator(kData / "player" / "classes")) {
        const Engine::Json sprite = Read(file.path())["data"]["characterSprite"];
        const std::string name = file.path().stem().string();
        const Engine::Color body = ColourAt(sprite, "color");
        for (const auto& [enemy, colour] : enemies) EXPECT_GT(Distance(body, colour), 0.17f) << name << " looks like " << enemy;
        // The enemies' outline is dark; the player's is near white.
        EXPECT_GT(Lightness(ColourAt(sprite, "outline")), 0.85f) << name;
        EXPECT_GE(sprite.value("outlineWidth", 0.f), 0.06f) << name;
        ++classes;
    }
    EXPECT_EQ(classes, 6);
}

TEST(FigureLooksTest, TheBossAndEliteRingsStandOutOnEveryBiomesFloorsAndWalls) {
    const Enemies::EnemyRankLookDef look;
    int biomes = 0;
    for (const auto& biome : fs::directory_iterator(kData / "dungeon" / "rooms")) {
        std::vector<Engine::Color> tiles;
        for (const auto& room : fs::directory_iterator(biome.path())) TileColours(Read(room.path()), tiles);
        ASSERT_FALSE(tiles.empty()) << biome.path().filename();
        for (const Engine::Color tile : tiles) {
            for (const auto& [what, ring] : {std::pair{"boss", look.bossRing}, std::pair{"elite", look.eliteRing}}) {
                EXPECT_GT(Distance(ring, tile), 0.3f) << what << " ring in " << biome.path().filename();
                // The dark band under the ring keeps it apart from the pale floors.
                EXPECT_GT(std::abs(Lightness(ring) - Lightness(look.shade)), 0.4f);
            }
        }
        ++biomes;
    }
    EXPECT_GE(biomes, 8);
}

}  // namespace
}  // namespace Duskreach::Foundation
