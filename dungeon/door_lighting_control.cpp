/*
 * Dims the sprites on this object and its ancestors at start, then fades them to the lit material
 * once. isLit lets the first FadeInDoor through and turns later ones away; set before OnStart, it
 * also skips the dimming. The renderers of one fade share one material, so they brighten together.
 */
#include "dungeon/door_lighting_control.h"

#include "dungeon/room_materials.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Dungeon {

namespace {
// Puts the lit look on when the fade ends, also when it is stopped early.
struct LitAtEnd {
    Engine::Handle<Engine::SpriteRenderer> renderer;
    ~LitAtEnd() {
        if (renderer) renderer->SetSharedMaterial(RoomMaterials::Lit());
    }
};

Engine::Routine FadeRenderer(Engine::Handle<Engine::SpriteRenderer> renderer, std::shared_ptr<Engine::Material> material) {
    LitAtEnd end{renderer};
    if (renderer) renderer->SetSharedMaterial(material);
    float slider = 0.f;
    // Frames of 0.25 s write 0, 0.5 and 1; the next step gives 1.5, the loop ends and LitAtEnd
    // swaps the material.
    while (slider <= 1.f) {
        RoomMaterials::SetSlider(*material, slider);
        co_await Engine::NextFrame();
        slider += DoorLightingControl::kFadeSpeed * Engine::Routines::DeltaTime();
    }
}
}  // namespace

void DoorLightingControl::OnStart() {
    if (isLit) return;
    for (Engine::Object* o = &object(); o; o = o->parent())
        if (auto* r = o->GetComponent<Engine::SpriteRenderer>()) r->SetSharedMaterial(RoomMaterials::Dimmed());
}

void DoorLightingControl::FadeInDoor(Door*) {
    if (isLit) return;
    auto material = RoomMaterials::NewVariableLit();
    for (Engine::Object* o = &object(); o; o = o->parent())
        if (auto* r = o->GetComponent<Engine::SpriteRenderer>()) Engine::Routines::Start(*this, FadeRenderer(r, material));
    isLit = true;
}

void DoorLightingControl::OnTriggerEnter(Engine::Collider&) { FadeInDoor(); }

}  // namespace Duskreach::Dungeon
