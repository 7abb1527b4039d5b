/*
 * Turns a room's JSON list of props into objects under one root. BuildRoomProps sends each entry
 * to Build, which picks the builder by its kind; a group calls Build again for its alternatives,
 * so groups can nest. A builder that throws costs only its own entry: the loop logs it and goes
 * on. Hazards are built inert and listed with their assets in the root's RoomHazards, which
 * configures them in OnStart. Loot comes from a replaceable function shared by all rooms.
 */
#include "dungeon/props/room_props.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/health.h"
#include "dungeon/props/chest.h"
#include "dungeon/props/destructible.h"
#include "dungeon/props/environment_hazard_so.h"
#include "dungeon/props/environment_hazard_spawner.h"
#include "dungeon/props/hazard_template.h"
#include "dungeon/props/random_prop_spawner.h"
#include "dungeon/props/random_roamer.h"
#include "dungeon/scenery/light_flicker.h"
#include "dungeon/scenery/parallax.h"
#include "dungeon/scenery/stepping_sound_effect_changer.h"
#include "dungeon/scenery/transparency_detection.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace Duskreach::Dungeon {

namespace {

// Props stand with the characters; see-through pieces are drawn over them.
constexpr int kPropSortingOrder = 6;
constexpr int kFrontSortingOrder = 12;
constexpr int kFloorPatchSortingOrder = 3;
// Breakable things wear a pale rim, so they read apart from solid scenery.
constexpr Engine::Color kBreakableRim{0.98f, 0.92f, 0.7f, 1.f};

// Holds no function until SetPropLootMaker is called, so callers test it before use; until then
// drops are ignored.
PropLootMaker& LootMaker() {
    static PropLootMaker maker;
    return maker;
}

// Stat sheets by address, kept for the props that point at them.
std::shared_ptr<const Combat::EntityStatsProgressionSO> StatSheet(const std::string& address) {
    static std::map<std::string, std::shared_ptr<const Combat::EntityStatsProgressionSO>> sheets;
    // A failed lookup leaves an empty entry, so the next call tries the address again. A loaded
    // sheet stays in the map, which keeps the bare pointer given to EntityStats valid after the
    // caller's own copy is gone.
    auto& sheet = sheets[address];
    if (!sheet && Engine::Assets::Exists(address)) sheet = Engine::Assets::Load(address).As<Combat::EntityStatsProgressionSO>();
    if (!sheet) throw std::runtime_error("no stat sheet at " + address);
    return sheet;
}

// Cells are given by their lower corner and props stand in the middle: cell (3, -2) becomes (3.5,
// -1.5). A missing x or y throws too, through at.
Engine::Vec3 CellOf(const Engine::Json& piece) {
    const float x = piece.at("x").get<float>(), y = piece.at("y").get<float>();
    if (!std::isfinite(x) || !std::isfinite(y)) throw std::runtime_error("its cell is not a number");
    return {x + 0.5f, y + 0.5f, 0.f};
}

// A missing key gives the fallback; an infinite or NaN value throws, so it never reaches a
// component.
float Number(const Engine::Json& piece, const char* key, float fallback) {
    const float v = piece.value(key, fallback);
    if (!std::isfinite(v)) throw std::runtime_error(std::string(key) + " is not a number");
    return v;
}

Engine::Sprite Look(const Engine::Json& piece, const char* fallbackName) {
    Engine::Sprite look = Engine::SpriteFromJson(piece.value("look", Engine::Json::object()));
    // The name also serves as the object's name, so one is set when the data has none. Testing for
    // the look first keeps the second test from reading a key that is not there.
    if (!piece.contains("look") || !piece["look"].contains("name")) look.name = fallbackName;
    return look;
}

void Build(Engine::Object& parent, const Engine::Json& piece, RoomHazards& hazards);

// The asset is loaded before anything is created, so an unknown address leaves no empty spawner
// behind. Spawner and asset are listed as a pair, because the spawner does not remember which
// asset is its own.
void BuildHazard(Engine::Object& parent, const Engine::Json& piece, RoomHazards& hazards) {
    const std::string address = piece.at("asset").get<std::string>();
    auto so = LoadEnvironmentHazard(address);
    if (!so) throw std::runtime_error("no hazard kind " + address);
    EnvironmentHazardSpawner& spawner = CreateHazardSpawner(parent, CellOf(piece), *so, false);
    hazards.hazards.emplace_back(&spawner, so);
}

void BuildBreakable(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Sprite look = Look(piece, "Crate");
    look.outlineColor = kBreakableRim;
    // A width set in the look is kept when above zero; the rim colour replaces the look's own in
    // either case.
    if (look.outlineWidth <= 0.f) look.outlineWidth = 0.05f;
    auto sheet = StatSheet(piece.value("stats", std::string("Stats/Props/Crate")));
    std::optional<ElementalCrystal> crystal;
    if (piece.contains("crystal")) {
        ElementalCrystal c;
        std::string error;
        // The value is wrapped in an object so that the record reader can check it; a bad one
        // throws before the prop is created.
        if (!Engine::FromJson(Engine::Json{{"elementType", piece["crystal"]}}, c, &error)) throw std::runtime_error(error);
        crystal = c;
    }
    Engine::ObjectTemplate recipe;
    recipe.name = look.name;
    recipe.build = [&](Engine::Object& o) {
        o.SetLocalPosition(CellOf(piece));
        o.AddComponent<Combat::CombatEvents>();
        o.AddComponent<Combat::EntityStats>(sheet.get());
        o.AddComponent<Combat::Health>();
        o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kPropSortingOrder});
        // Its hurtbox; props do not stand in the way, so no walk is ever blocked by one.
        o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = look.size, .isTrigger = true});
        o.AddComponent<Destructible>().elementalCrystal = crystal;
    };
    Engine::Object& prop = parent.world().Instantiate(recipe, &parent);
    if (crystal) {
        // A crystal glows with its element.
        static constexpr Engine::Color kGlow[] = {{1.f, 0.45f, 0.2f, 1.f}, {0.3f, 0.6f, 1.f, 1.f}, {0.75f, 0.6f, 0.3f, 1.f}, {0.5f, 1.f, 0.7f, 1.f}};
        const int e = static_cast<int>(crystal->elementType);
        // The element's number picks the colour; a value outside 0 to 3 would read past the table,
        // so it gets no light.
        if (e >= 0 && e < 4) prop.AddComponent<Engine::Light2D>(Engine::Light2DDef{.color = kGlow[e], .intensity = 0.6f, .radius = 1.5f});
    }
    if (piece.contains("drops") && LootMaker()) LootMaker()(prop, piece["drops"].get<std::string>());
}

void BuildChest(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Sprite look = Look(piece, "Chest");
    Engine::ObjectTemplate recipe;
    recipe.name = look.name;
    Engine::Object* markerObject = nullptr;
    recipe.build = [&](Engine::Object& o) {
        o.SetLocalPosition(CellOf(piece));
        o.AddComponent<Combat::CombatEvents>();
        o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kPropSortingOrder});
        o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = look.size * 1.2f, .isTrigger = true});
        // The marker that shows the player can open it.
        Engine::Object& marker = o.world().CreateObject("Interact", &o);
        // Half the look's height plus a gap: a look 1 high puts the marker 0.85 above the chest's
        // position.
        marker.SetLocalPosition({0.f, look.size.y * 0.5f + 0.35f, 0.f});
        marker.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = "Interact", .shape = Engine::Shape::Triangle, .size = {0.3f, 0.25f}, .color = {1.f, 0.95f, 0.5f, 1.f}},
            .sortingOrder = kFrontSortingOrder});
        markerObject = &marker;
    };
    Engine::Object& chestObject = parent.world().Instantiate(recipe, &parent);
    // Added after the recipe has run, when the marker it points to exists. EnableChest is called
    // last, once the marker, range, mask and any loot are in place.
    Chest& chest = chestObject.AddComponent<Chest>();
    chest.uiInteract = markerObject;
    if (markerObject) markerObject->SetActive(false);
    chest.interactionRange = Number(piece, "interactionRange", 2.f);
    chest.layerMask = Engine::LayerMask::GetMask({"Player"});
    if (piece.contains("drops") && LootMaker()) LootMaker()(chestObject, piece["drops"].get<std::string>());
    chest.EnableChest();
}

void BuildGroup(Engine::Object& parent, const Engine::Json& piece, RoomHazards& hazards) {
    Engine::Object& group = parent.world().CreateObject("PropGroup", &parent);
    // The half cell that CellOf adds is taken off again, since each alternative adds its own: a
    // group at (4, 2) with an alternative at (0, 0) puts that prop at (4.5, 2.5), not (5, 3).
    group.SetLocalPosition(CellOf(piece) - Engine::Vec3{0.5f, 0.5f, 0.f});
    for (const Engine::Json& alternative : piece.at("props")) Build(group, alternative, hazards);
    group.AddComponent<RandomPropSpawner>();
}

void BuildWildlife(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Sprite look = Look(piece, "Critter");
    // Created switched off, because enabling it seeds the random stream from the position and
    // draws speed and distance from the ranges. Position and ranges must therefore be set before
    // SetActive at the end.
    Engine::Object& animal = parent.world().CreateObject(look.name, &parent, false);
    animal.SetLocalPosition(CellOf(piece));
    auto& sprite = animal.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kPropSortingOrder});
    auto& roamer = animal.AddComponent<RandomRoamer>();
    roamer.sprite = &sprite;
    roamer.roamDistanceMin = Number(piece, "roamDistanceMin", 1.5f);
    roamer.roamDistanceMax = Number(piece, "roamDistanceMax", 3.f);
    roamer.roamSpeedMin = Number(piece, "roamSpeedMin", 0.6f);
    roamer.roamSpeedMax = Number(piece, "roamSpeedMax", 1.2f);
    roamer.obstacleMask = Engine::LayerMask::GetMask({"Obstacle"});
    animal.SetActive(true);
}

void BuildLight(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Object& o = parent.world().CreateObject("FlickerLight", &parent);
    o.SetLocalPosition(CellOf(piece));
    // The upper intensity serves twice, as the light's starting value and as the top of the
    // flicker.
    Engine::Light2DDef def{.intensity = Number(piece, "intensityMax", 1.f), .radius = Number(piece, "radius", 3.f)};
    if (piece.contains("color")) Engine::ColorFromJson(piece["color"], def.color);
    auto& light = o.AddComponent<Engine::Light2D>(def);
    auto& flicker = o.AddComponent<LightFlicker>();
    flicker.light2D = &light;
    flicker.lightIntensityMin = Number(piece, "intensityMin", 0.6f);
    flicker.lightIntensityMax = def.intensity;
}

void BuildStepArea(Engine::Object& parent, const Engine::Json& piece) {
    const Engine::Vec2 size{Number(piece, "w", 3.f), Number(piece, "h", 3.f)};
    Engine::Object& o = parent.world().CreateObject("StepArea", &parent);
    // x and y name the lowest cell of the area, so the centre moves by half the size less half a
    // cell: 3 by 3 at (2, 2) is centred on (3.5, 3.5) and covers 2 to 5 both ways.
    o.SetLocalPosition(CellOf(piece) + Engine::Vec3{size.x / 2.f - 0.5f, size.y / 2.f - 0.5f, 0.f});
    Engine::Sprite patch = Look(piece, "StepArea");
    // The picture takes the area's size, whatever the look says, so what is seen matches the
    // trigger.
    patch.size = size;
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = patch, .sortingOrder = kFloorPatchSortingOrder});
    o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = size, .isTrigger = true});
    auto& changer = o.AddComponent<SteppingSoundEffectChanger>();
    if (piece.contains("sound")) changer.stepSoundEffect = piece["sound"].get<Foundation::SoundEffectSO>();
}

void BuildSeeThrough(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Sprite look = Look(piece, "Canopy");
    Engine::Object& o = parent.world().CreateObject(look.name, &parent);
    o.SetLocalPosition(CellOf(piece));
    auto& sprite = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kFrontSortingOrder});
    o.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = look.size, .isTrigger = true});
    auto& see = o.AddComponent<TransparencyDetection>();
    see.spriteRenderer = &sprite;
    see.transparencyAmount = Number(piece, "transparencyAmount", 0.45f);
}

void BuildParallax(Engine::Object& parent, const Engine::Json& piece) {
    Engine::Sprite look = Look(piece, "Mist");
    Engine::Object& o = parent.world().CreateObject(look.name, &parent);
    o.SetLocalPosition(CellOf(piece));
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = look, .sortingOrder = kFrontSortingOrder + 1});
    o.AddComponent<Parallax>().parallaxOffset = Number(piece, "offset", -0.15f);
}

void Build(Engine::Object& parent, const Engine::Json& piece, RoomHazards& hazards) {
    const std::string kind = piece.at("kind").get<std::string>();
    if (kind == "hazard") BuildHazard(parent, piece, hazards);
    else if (kind == "breakable") BuildBreakable(parent, piece);
    else if (kind == "chest") BuildChest(parent, piece);
    else if (kind == "group") BuildGroup(parent, piece, hazards);
    else if (kind == "wildlife") BuildWildlife(parent, piece);
    else if (kind == "light") BuildLight(parent, piece);
    else if (kind == "stepArea") BuildStepArea(parent, piece);
    else if (kind == "seeThrough") BuildSeeThrough(parent, piece);
    else if (kind == "parallax") BuildParallax(parent, piece);
    else throw std::runtime_error("no prop kind " + kind);
}

}  // namespace

// Builders read the function as they run, so it must be set before a room is built; props already
// made are not revisited.
void SetPropLootMaker(PropLootMaker maker) { LootMaker() = std::move(maker); }

void RoomHazards::OnStart() {
    if (configured_) return;
    // A second start would otherwise configure the hazards again. A spawner destroyed meanwhile,
    // such as one in a group's dropped alternative, gives null and is passed over.
    configured_ = true;
    for (auto& [spawner, so] : hazards)
        if (EnvironmentHazardSpawner* s = spawner.get(); s && so) s->InitializeHazard(so);
}

// Returns null when props is not a list or is empty. Otherwise the root is returned even if every
// piece was skipped.
Engine::Object* BuildRoomProps(Engine::Object& parent, const Engine::Json& props, const std::string& roomName) {
    if (!props.is_array() || props.empty()) return nullptr;
    Engine::Object& root = parent.world().CreateObject("Props", &parent);
    RoomHazards& hazards = root.AddComponent<RoomHazards>();
    for (const Engine::Json& piece : props) {
        try {
            Build(root, piece, hazards);
        } catch (const std::exception& e) {
            Engine::Log::Error("Room {}: a prop is skipped: {}", roomName, e.what());
        }
    }
    return &root;
}

}  // namespace Duskreach::Dungeon
