/*
 * Builds the visual of a blessing as one child object with one sprite, placed at the parent's
 * origin and handed back switched off.
 */
#include "passives/blessings/blessing_look.h"

#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Passives {

Engine::Object& MakeBlessingLook(Engine::Object& parent, const char* name, Engine::Shape shape, float diameter,
                                 Engine::Color color, int sortingOrder) {
    Engine::Object& look = parent.world().CreateObject(name, &parent);
    look.SetLocalPosition({});
    // Kept off the minimap with the player's other hit shapes.
    look.SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
    look.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = name, .shape = shape, .size = {diameter, diameter}, .color = color, .ringThickness = 0.15f},
        .sortingOrder = sortingOrder});
    // The caller must switch the returned object on when the blessing should be seen; until then
    // nothing is drawn.
    look.SetActive(false);
    return look;
}

}  // namespace Duskreach::Passives
