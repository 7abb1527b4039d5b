/*
 * Builds the town from one JSON asset: areas with walls and buildings first, then the characters,
 * the guild hall's class characters and the porters that link the areas. Areas come first because
 * the rest is placed by looking up an area's object and origin. Positions in the data count from
 * the area's origin. The small readers throw on a bad value, and BuildTownLayout catches that
 * once, logs it and keeps what was built so far. Names in the data become enum values through
 * fixed tables.
 */
#include "assembly/town_layout.h"

#include "assembly/player_account_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/save/json.h"
#include "foundation/shared/utils.h"
#include "meta/guild_hall_npc_manager.h"
#include "meta/npc_entity.h"
#include "meta/scene_porter.h"
#include "meta/town_scene_manager.h"
#include "player/character.h"
#include "player/character_details_so.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Duskreach {

namespace {

using Foundation::NPCType;
using Meta::ActiveScene;
using UI::HudCategory;

constexpr const char* kAddress = "Town/Layout";
// Reach of a character's trigger circle, in world units.
constexpr float kInteractRadius = 1.4f;

// Finds the value for a name by exact match, case included. An unknown name throws, with the kind
// of thing sought and the name in the message, which ends up in the log.
template <class E, std::size_t N>
E Named(const std::array<std::pair<std::string_view, E>, N>& table, const std::string& name, const char* what) {
    for (const auto& [n, e] : table)
        if (n == name) return e;
    throw std::runtime_error(std::string("unknown ") + what + " \"" + name + "\"");
}

// The values also index the five-slot arrays in BuildAreas, so a new area needs larger arrays
// there as well as a new row here.
constexpr std::array<std::pair<std::string_view, ActiveScene>, 5> kAreas = {{{"MainTown", ActiveScene::MainTown},
                                                                             {"GuildHall", ActiveScene::GuildHall},
                                                                             {"CrafterStall", ActiveScene::CrafterStall},
                                                                             {"Warehouse", ActiveScene::Warehouse},
                                                                             {"GlyphMaster", ActiveScene::GlyphMaster}}};
constexpr std::array<std::pair<std::string_view, NPCType>, 13> kTypes = {
    {{"ShipCaptain", NPCType::ShipCaptain}, {"Blacksmith", NPCType::Blacksmith}, {"Crafter", NPCType::Crafter},
     {"WarehouseManager", NPCType::WarehouseManager}, {"GlyphMaster", NPCType::GlyphMaster}, {"ItemMerchant", NPCType::ItemMerchant},
     {"GearMerchant", NPCType::GearMerchant}, {"GearInv", NPCType::GearInv}, {"GuildReceptionist", NPCType::GuildReceptionist},
     {"Statistics", NPCType::Statistics}, {"Achievements", NPCType::Achievements}, {"CharacterNPC", NPCType::CharacterNPC},
     {"CapitalMerchant", NPCType::CapitalMerchant}}};
// "None" has a row of its own because it is the default for a character whose data gives no
// category.
constexpr std::array<std::pair<std::string_view, HudCategory>, 21> kCategories = {
    {{"None", HudCategory::None}, {"Inventory", HudCategory::Inventory}, {"Gear", HudCategory::Gear},
     {"Blacksmith", HudCategory::Blacksmith}, {"Glyph", HudCategory::Glyph}, {"StatsDisplay", HudCategory::StatsDisplay},
     {"Crafter", HudCategory::Crafter}, {"Statistics", HudCategory::Statistics}, {"CharacterSelector", HudCategory::CharacterSelector},
     {"CraftingTrees", HudCategory::CraftingTrees}, {"FloorTeleport", HudCategory::FloorTeleport}, {"ItemShop", HudCategory::ItemShop},
     {"GearShop", HudCategory::GearShop}, {"Achievements", HudCategory::Achievements}, {"GuideBook", HudCategory::GuideBook},
     {"GlyphMaster", HudCategory::GlyphMaster}, {"Controls", HudCategory::Controls}, {"Refiner", HudCategory::Refiner},
     {"SoulBinder", HudCategory::SoulBinder}, {"RewardWheel", HudCategory::RewardWheel},
     {"Quests", HudCategory::Quests}}};
constexpr std::array<std::pair<std::string_view, Foundation::FaceDirection>, 4> kFaces = {
    {{"N", Foundation::FaceDirection::N}, {"E", Foundation::FaceDirection::E}, {"S", Foundation::FaceDirection::S}, {"W", Foundation::FaceDirection::W}}};

// Reads the first two elements of an array, for sizes as well as positions. Infinite or NaN values
// are stopped here, before they reach a transform or a collider.
Engine::Vec2 Point(const Engine::Json& j) {
    const Engine::Vec2 p{j.at(0).get<float>(), j.at(1).get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw std::runtime_error("a position is not finite");
    return p;
}

Engine::Color Colour(const Engine::Json& j) {
    const std::string hex = j.get<std::string>();
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("a colour is not #rrggbb: " + hex);
    // Part i starts at character 1 + 2 * i, after the "#". For "#ff8000" the parts are ff, 80 and
    // 00, which gives 1, 128 / 255 = about 0.5, and 0. Text that is no hex number makes stoi
    // throw, which is caught like the other errors.
    auto part = [&](int i) { return static_cast<float>(std::stoi(hex.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16)) / 255.f; };
    return {part(0), part(1), part(2), 1.f};
}

// Higher orders are drawn in front: ground 0, porters 1, buildings 2, the tower 3, figures 10 and
// labels 30.
Engine::SpriteRenderer& Block(Engine::Object& o, Engine::Shape shape, Engine::Vec2 size, Engine::Color colour, int order) {
    return o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = o.name(), .shape = shape, .size = size, .color = colour, .outlineColor = {0.05f, 0.05f, 0.07f, 1.f}, .outlineWidth = 0.05f},
        .sortingOrder = order});
}

void Label(Engine::Object& over, const std::string& text, float height) {
    Engine::Object& label = over.world().CreateObject("Label", &over);
    label.SetLocalPosition({0.f, height});
    label.AddComponent<Engine::WorldText>(Engine::WorldTextDef{.text = text, .fontSize = 0.42f, .outlineColor = Engine::Color::Black(),
                                                                .outlineWidth = 2.f, .sortingOrder = 30});
}

// Takes a world position, so callers add the area's origin first. The new NPCEntity comes back
// through npc, for the caller to fill in its type and the fields that differ between town and
// class characters.
Engine::Object& Figure(Engine::Object& parent, const std::string& name, Engine::Vec2 at, const Engine::Json& def, Meta::NPCEntity*& npc) {
    Engine::Object& o = parent.world().CreateObject(name, &parent);
    o.SetPosition({at.x, at.y, 0.f});
    Engine::SpriteRenderer& figure = Block(o, Engine::Shape::Capsule, {0.7f, 1.f}, Colour(def.at("color")), 10);
    // A trigger, so it notices the walker without blocking the way.
    o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = kInteractRadius, .isTrigger = true});
    npc = &o.AddComponent<Meta::NPCEntity>();
    npc->figure = &figure;
    // Read back from the renderer, so the entity knows the figure's own colour if the figure is
    // tinted later.
    npc->defaultColor = figure.color();
    npc->displayName = def.at("name").get<std::string>();
    Label(o, npc->displayName, 1.05f);
    return o;
}

void BuildAreas(Engine::Object& root, Meta::TownSceneManager& town, const Engine::Json& data) {
    Engine::World& world = root.world();
    // Both arrays are indexed by the ActiveScene value. A null area means that the layout has not
    // built it.
    std::array<Engine::Vec2, 5> origin{};
    std::array<Engine::Object*, 5> area{};
    const int obstacle = Engine::LayerMask::NameToLayer("Obstacle");
    for (const Engine::Json& a : data.at("areas")) {
        const ActiveScene scene = Named(kAreas, a.at("scene").get<std::string>(), "town area");
        const auto i = static_cast<std::size_t>(scene);
        origin[i] = Point(a.at("origin"));
        Engine::Object& o = world.CreateObject("Area_" + a.at("scene").get<std::string>(), &root);
        o.SetPosition({origin[i].x, origin[i].y, 0.f});
        area[i] = &o;
        // The town manager gets the same object under the same index. If the data lists a scene
        // twice, both are built and the later one holds the slot.
        town.areas[i] = &o;
        Engine::Object& ground = world.CreateObject("Ground", &o);
        Block(ground, Engine::Shape::Box, Point(a.at("size")), Colour(a.at("ground")), 0);
        // Walls at the ground's edges keep the walker in its area.
        const Engine::Vec2 size = Point(a.at("size"));
        // Each wall is 1 thick and lies just outside the ground. A ground of 20 by 12 gets its top
        // wall at y = 6.5 with a width of 22, and its right wall at x = 10.5 with a height of 12.
        // The extra 2 in width closes the corners.
        for (const auto& [offset, extent] : {std::pair{Engine::Vec2{0.f, size.y * 0.5f + 0.5f}, Engine::Vec2{size.x + 2.f, 1.f}},
                                             std::pair{Engine::Vec2{0.f, -size.y * 0.5f - 0.5f}, Engine::Vec2{size.x + 2.f, 1.f}},
                                             std::pair{Engine::Vec2{size.x * 0.5f + 0.5f, 0.f}, Engine::Vec2{1.f, size.y}},
                                             std::pair{Engine::Vec2{-size.x * 0.5f - 0.5f, 0.f}, Engine::Vec2{1.f, size.y}}}) {
            Engine::Object& wall = world.CreateObject("Wall", &o);
            wall.SetLayer(obstacle);
            wall.SetLocalPosition({offset.x, offset.y, 0.f});
            wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = extent});
        }
        // Places a solid block by local position, so the area's origin must not be added here. It
        // sits on the obstacle layer like the walls.
        auto building = [&](const Engine::Json& b, const char* name, int order) {
            Engine::Object& block = world.CreateObject(name, &o);
            const Engine::Vec2 at = Point(b.at("at"));
            block.SetLocalPosition({at.x, at.y, 0.f});
            block.SetLayer(obstacle);
            Block(block, Engine::Shape::Box, Point(b.at("size")), Colour(b.at("color")), order);
            block.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = Point(b.at("size"))});
            return &block;
        };
        // An area may have no buildings and no tower; other missing keys stop the build.
        for (const Engine::Json& b : a.value("buildings", Engine::Json::array())) building(b, "Building", 2);
        if (a.contains("tower")) Label(*building(a.at("tower"), "Tower", 3), "Tower", 1.9f);
    }
    // Gives the parent object and origin for an entry that names its area. Stops with an error if
    // that area was not built, as there would be no parent to attach to.
    auto areaOf = [&](const Engine::Json& def) -> std::pair<Engine::Object&, Engine::Vec2> {
        const auto i = static_cast<std::size_t>(Named(kAreas, def.at("area").get<std::string>(), "town area"));
        if (!area[i]) throw std::runtime_error("a character stands in an area the layout does not build");
        return {*area[i], origin[i]};
    };
    for (const Engine::Json& c : data.at("characters")) {
        auto [parent, at] = areaOf(c);
        Meta::NPCEntity* npc = nullptr;
        Figure(parent, "Character_" + c.at("key").get<std::string>(), at + Point(c.at("at")), c, npc);
        npc->npcType = Named(kTypes, c.at("type").get<std::string>(), "character type");
        npc->category = Named(kCategories, c.value("category", std::string("None")), "screen group");
    }
    // The class characters stand under the guild hall's manager, which shows the unlocked ones.
    const auto hall = static_cast<std::size_t>(ActiveScene::GuildHall);
    if (area[hall]) {
        // Created inactive, so the manager is not enabled until its figures and both callbacks are
        // in place; the SetActive call at the end of the block starts it. Without a guild hall the
        // class characters are left out.
        Engine::Object& managerObject = world.CreateObject("GuildHallNPCManager", area[hall], false);
        for (const Engine::Json& c : data.at("classCharacters")) {
            Meta::NPCEntity* npc = nullptr;
            Figure(managerObject, "Character_" + c.at("key").get<std::string>(), origin[hall] + Point(c.at("at")), c, npc);
            npc->npcType = NPCType::CharacterNPC;
            npc->characterId = c.at("classId").get<std::string>();
        }
        auto& manager = managerObject.AddComponent<Meta::GuildHallNPCManager>();
        // Without an account, no class counts as unlocked.
        manager.isUnlocked = [](const std::string& id) {
            const Foundation::PlayerAccountManager* account = Foundation::PlayerAccountManager::TryInstance();
            return account && account->IsCharacterUnlocked(id);
        };
        // An empty id means that there is no current class, for want of an account or of a chosen
        // character.
        manager.currentClassId = [] {
            const Foundation::PlayerAccountManager* account = Foundation::PlayerAccountManager::TryInstance();
            return account && account->CurrentCharacter ? account->CurrentCharacter->characterID : std::string();
        };
        managerObject.SetActive(true);
    }
    for (const Engine::Json& p : data.at("porters")) {
        auto [parent, at] = areaOf(p);
        Engine::Object& o = world.CreateObject("Porter_" + p.at("address").get<std::string>(), &parent);
        const Engine::Vec2 here = at + Point(p.at("at"));
        o.SetPosition({here.x, here.y, 0.f});
        // Drawn just above the ground and below buildings and figures, so that the walker is seen
        // standing on the ring.
        Block(o, Engine::Shape::Ring, {1.6f, 1.f}, {0.45f, 0.9f, 1.f, 1.f}, 1);
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        auto& porter = o.AddComponent<Meta::ScenePorter>();
        porter.address = p.at("address").get<std::string>();
        porter.destination = p.at("destination").get<std::string>();
        porter.destinationScene = Named(kAreas, p.at("destinationScene").get<std::string>(), "town area");
        // The spawn point is stored in world coordinates: an area origin of (100, 0) and a spawn
        // of (2, -3) give (102, -3).
        const Engine::Vec2 spawn = at + Point(p.at("spawn"));
        porter.spawnPoint = {spawn.x, spawn.y, 0.f};
        // A porter without a face in the data looks south.
        porter.addressDirection = Named(kFaces, p.value("face", std::string("S")), "face direction");
        porter.displayName = p.at("name").get<std::string>();
        // Asks for the character at each call, so the porter holds no pointer that could outlive
        // it.
        porter.character = [] {
            Player::Character* c = Foundation::Utils::Character();
            return c ? &c->object() : nullptr;
        };
        Label(o, porter.displayName, 0.9f);
    }
}

}  // namespace

// Returns the spawn position and the music for the caller. If the asset can't be loaded, it
// returns the defaults and leaves the town manager untouched.
TownLayout BuildTownLayout(Engine::Object& root, Meta::TownSceneManager& town) {
    TownLayout layout;
    Engine::AssetHandle handle = Engine::Assets::Load(kAddress);
    const Engine::Asset* asset = handle.result();
    if (!asset) {
        Engine::Log::Error("The town's layout could not be loaded from {0}", kAddress);
        return layout;
    }
    try {
        const Engine::Json& data = asset->data;
        // Read before anything is built, so an error in a later area or character doesn't lose the
        // spawn position.
        const Engine::Vec2 spawn = Point(data.at("spawnPosition"));
        layout.spawnPosition = {spawn.x, spawn.y, 0.f};
        layout.music = data.value("music", std::string());
        BuildAreas(root, town, data);
    } catch (const std::exception& e) {
        Engine::Log::Error("The town's layout is broken: {0}", e.what());
    }
    // Also reached after a broken layout: the town then gets the position read so far, or the
    // layout's default if that entry itself was bad.
    town.spawnPosition = layout.spawnPosition;
    return layout;
}

}  // namespace Duskreach
