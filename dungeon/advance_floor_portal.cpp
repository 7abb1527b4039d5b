/*
 * Runs a floor's exit from closed to open to used. A cleared boss opens the plain portal and a
 * biome shift opens the biome-changing one; OpenPortal shows the look for currentBiome and starts
 * Opening, which widens the object and only then sets interactable. The player's contact clears
 * that flag and asks the run controller for the next floor, and the advance event closes the
 * portal. CreateAdvanceFloorPortal builds the object with one look per biome.
 */
#include "dungeon/advance_floor_portal.h"

#include "dungeon/biome_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <string>

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;

void AdvanceFloorPortal::OnEnable() {
    // Both kinds subscribe to the same events and test isBiomeChangingPortal when one arrives, not
    // here, because the creator sets the flag only after adding the component.
    Keep(GameStaticEvents::OnBossCleared.Subscribe([this] {
        if (!isBiomeChangingPortal) OpenPortal();
    }));
    Keep(GameStaticEvents::OnBiomeShifted.Subscribe([this](Biome newBiome) {
        if (!isBiomeChangingPortal) return;
        // Must come before OpenPortal, which picks the look by currentBiome.
        currentBiome = newBiome;
        OpenPortal();
    }));
    // Only records the biome for the next opening; a look already showing is not swapped.
    Keep(GameStaticEvents::OnBiomeChanged.Subscribe([this](Biome newBiome) { currentBiome = newBiome; }));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) { ClosePortal(); }));
}

void AdvanceFloorPortal::OnStart() {
    if (const BiomeManager* biomes = BiomeManager::Instance()) currentBiome = biomes->currentBiome;
    ClosePortal();
}

// Tells whether a look is visible, not whether the portal can be used: it is true from the start
// of the opening, and false for a portal that opened without a look.
bool AdvanceFloorPortal::shown() const {
    for (const BiomePortal& look : biomePortals)
        if (const Engine::Object* o = look.portalPrefab.get(); o && o->activeSelf()) return true;
    return false;
}

void AdvanceFloorPortal::ClosePortal() {
    interactable = false;
    // An opening left running would set interactable at its end and make the closed portal usable.
    opening_.Kill();
    for (const BiomePortal& look : biomePortals)
        if (Engine::Object* o = look.portalPrefab.get()) o->SetActive(false);
}

void AdvanceFloorPortal::OpenPortal() {
    interactable = false;
    // Only the first look of the biome; a portal without one opens unseen and still works.
    bool found = false;
    for (const BiomePortal& look : biomePortals) {
        Engine::Object* o = look.portalPrefab.get();
        if (!o) continue;
        // With looks for Snowland, Caves and Caves again while currentBiome is Caves, show comes
        // out false, true, false. Switching the rest off in the same pass clears a look left from
        // an earlier biome.
        const bool show = !found && look.biome == currentBiome;
        found = found || show;
        o->SetActive(show);
    }
    // A second call while the portal is still widening starts the opening over, so two routines
    // never set the scale at once.
    opening_.Kill();
    opening_ = Engine::Routines::Start(*this, Opening());
}

Engine::Routine AdvanceFloorPortal::Opening() {
    const Engine::Vec3 from = object().localScale();
    const float start = Engine::Time::time();
    for (;;) {
        const float elapsed = Engine::Time::time() - start;
        // Leaving before the division below means a duration of zero opens the portal at once.
        if (elapsed >= spawnDuration) break;
        // With a spawnDuration of 2, half a second in gives t = 0.25, a quarter of the way from
        // the closed to the open width. Height and depth keep the values read at the start.
        const float t = std::clamp(elapsed / spawnDuration, 0.f, 1.f);
        object().SetLocalScale({kClosedScaleX + (kOpenScaleX - kClosedScaleX) * t, from.y, from.z});
        co_await Engine::NextFrame();
    }
    // The loop ends without drawing t = 1, so the exact open width is set here, before contacts
    // start to count.
    object().SetLocalScale({kOpenScaleX, from.y, from.z});
    interactable = true;
}

void AdvanceFloorPortal::OnTriggerEnter(Engine::Collider& other) {
    // Contacts during the opening are ignored, as interactable is still false.
    if (!interactable || !other.CompareTag(Foundation::Settings::groundHitbox)) return;
    // Enemies have feet of that tag too, on a layer of their own.
    if (other.layer() != Engine::LayerMask::NameToLayer("PlayerHitbox")) return;
    // One step takes one floor: a second contact while the advance runs must not start another.
    interactable = false;
    // The flag tells the run controller which kind of advance to start. This portal takes no
    // further contact until another opening has finished.
    if (Foundation::RunController* run = Foundation::RunController::Current()) run->StartAdvanceFloor(isBiomeChangingPortal);
}

// ---- the portal object -----------------------------------------------------------------------

Engine::Color BiomePortalColor(Biome biome) {
    // There is no default case; a value outside the listed biomes falls through to white.
    switch (biome) {
        case Biome::Castle: return {0.62f, 0.55f, 1.f, 1.f};
        case Biome::Grassland: return {0.45f, 0.95f, 0.4f, 1.f};
        case Biome::Desert: return {1.f, 0.72f, 0.3f, 1.f};
        case Biome::Snowland: return {0.6f, 0.9f, 1.f, 1.f};
        case Biome::Caves: return {0.85f, 0.45f, 0.95f, 1.f};
        case Biome::Wetland: return {0.3f, 0.9f, 0.75f, 1.f};
        case Biome::Temple: return {1.f, 0.88f, 0.35f, 1.f};
        case Biome::Zenith: return {1.f, 1.f, 0.92f, 1.f};
    }
    return Engine::Color::White();
}

namespace {

// The look's size at scale 1; the open portal stands at half of it.
constexpr Engine::Vec2 kOval{3.f, 4.4f};

// Scales the colour toward black and replaces its alpha: red 0.62 with k = 0.35 becomes 0.217,
// while k = 1 changes only the alpha.
Engine::Color Shade(Engine::Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, alpha}; }
// Moves each channel by a share of its distance to white, so none passes 1: red 0.62 with toWhite
// = 0.55 becomes 0.62 + 0.38 * 0.55 = 0.829.
Engine::Color Tint(Engine::Color c, float toWhite, float alpha) {
    return {c.r + (1.f - c.r) * toWhite, c.g + (1.f - c.g) * toWhite, c.b + (1.f - c.b) * toWhite, alpha};
}

// Adds one shape as a child of the look, so it is shown, hidden and scaled with it. The order
// decides which shape is drawn over which; ringThickness matters for the rim.
void AddShape(Engine::Object& look, const char* name, Engine::Shape shape, Engine::Vec2 size, Engine::Vec3 at, Engine::Color color,
              int order, float ringThickness = 0.25f) {
    Engine::Object& node = look.world().CreateObject(name, &look);
    node.SetLocalPosition(at);
    node.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = name, .shape = shape, .size = size, .color = color, .ringThickness = ringThickness}, .sortingOrder = order});
}

Engine::Object& BuildLook(Engine::Object& portal, Biome biome) {
    const Engine::Color c = BiomePortalColor(biome);
    Engine::Object& look = portal.world().CreateObject("Portal" + std::string(BiomeName(biome)), &portal, false);
    // A glow on the floor at its foot, the dark depth, a bright heart and the rim.
    AddShape(look, "FloorGlow", Engine::Shape::Circle, {kOval.x * 1.35f, 1.6f}, {0.f, -kOval.y * 0.42f, 0.f}, Shade(c, 1.f, 0.35f), 3);
    // Orders 3, 5, 6 and 7 stack the shapes from the floor glow up to the rim. The sizes follow
    // kOval: the heart is 1.65 by 2.728 and the rim 3.24 by 4.664, slightly larger than the depth
    // so that it frames it.
    AddShape(look, "Depth", Engine::Shape::Circle, kOval, {}, Shade(c, 0.35f, 0.92f), 5);
    AddShape(look, "Heart", Engine::Shape::Circle, {kOval.x * 0.55f, kOval.y * 0.62f}, {}, Tint(c, 0.55f, 0.8f), 6);
    AddShape(look, "Rim", Engine::Shape::Ring, {kOval.x * 1.08f, kOval.y * 1.06f}, {}, Tint(c, 0.25f, 1.f), 7, 0.14f);
    look.AddComponent<Engine::Light2D>(Engine::Light2DDef{.color = c, .intensity = 1.2f, .radius = 3.5f});
    return look;
}

}  // namespace

AdvanceFloorPortal& CreateAdvanceFloorPortal(Engine::Object& parent, Engine::Vec3 localPosition, AdvanceFloorPortalDef def) {
    Engine::World& world = parent.world();
    Engine::Object& node = world.CreateObject(def.isBiomeChangingPortal ? "BiomePortal" : "FloorPortal", &parent);
    node.SetLayer(Engine::LayerMask::NameToLayer("Room"));
    node.SetLocalPosition(localPosition);
    // Closed it is a sliver; it opens sideways to half its drawn size.
    node.SetLocalScale({AdvanceFloorPortal::kClosedScaleX, AdvanceFloorPortal::kOpenScaleX, 1.f});
    // The trigger is 2.4 by 3.08 before the object's scale, smaller than the oval, so touching the
    // rim's outer edge is not yet a step in.
    node.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {kOval.x * 0.8f, kOval.y * 0.7f}, .isTrigger = true});
    auto& portal = node.AddComponent<AdvanceFloorPortal>();
    portal.isBiomeChangingPortal = def.isBiomeChangingPortal;
    portal.spawnDuration = def.spawnDuration;
    // Relies on the biomes being numbered from 0 to kBiomeCount - 1 without gaps. Building every
    // look now lets OpenPortal merely switch between them.
    for (int b = 0; b < kBiomeCount; ++b) {
        const auto biome = static_cast<Biome>(b);
        portal.biomePortals.push_back({biome, &BuildLook(node, biome)});
    }
    return portal;
}

}  // namespace Duskreach::Dungeon
