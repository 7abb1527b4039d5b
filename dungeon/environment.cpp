/*
 * Gives a scenery sprite the shared dimmed material when it is created, using the renderer on its
 * own object if none was assigned.
 */
#include "dungeon/environment.h"

#include "dungeon/room_materials.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Dungeon {

void Environment::OnCreate() {
    if (!spriteRenderer) spriteRenderer = object().GetComponent<Engine::SpriteRenderer>();
    if (Engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->SetSharedMaterial(RoomMaterials::Dimmed());
}

}  // namespace Duskreach::Dungeon
