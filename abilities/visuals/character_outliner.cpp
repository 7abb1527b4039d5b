/*
 * Runs one routine that copies the main renderer's sprite and flips onto the outline once a frame.
 * The first start and each later enable begin it, and a disable kills it; tick_ holds the running
 * routine. The outline renderer's own enabled flag is the switch, so the routine keeps running
 * while the outline is off and merely skips the copy.
 */
#include "abilities/visuals/character_outliner.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Abilities::Visuals {

void CharacterOutliner::OnStart() {
    if (outlineMaterial) outlineMaterial = Engine::Material::CopyOf(*outlineMaterial);
    if (Engine::SpriteRenderer* outline = outlineRenderer.get()) {
        if (outlineMaterial) outline->SetMaterial(outlineMaterial);
        outline->SetEnabled(false);
    }
    started_ = true;
    StartMirroring();
}

// Only after the first start: a routine killed on the way out would otherwise leave a stale
// outline for the rest of the run once it is switched on again.
void CharacterOutliner::OnEnable() {
    if (started_) StartMirroring();
}

void CharacterOutliner::OnDisable() {
    tick_.Kill();
    // The shown state is not remembered, so after coming back the outline stays off until it is
    // switched on again.
    if (Engine::SpriteRenderer* outline = outlineRenderer.get()) outline->SetEnabled(false);
}

void CharacterOutliner::ShowOutline(bool shown) {
    if (Engine::SpriteRenderer* outline = outlineRenderer.get()) outline->SetEnabled(shown);
}

void CharacterOutliner::StartMirroring() {
    // Ends an earlier routine first, so that at most one mirrors at a time.
    tick_.Kill();
    tick_ = Engine::Routines::Start(*this, Mirror(Engine::Handle<CharacterOutliner>(this)), {.killOnDisable = true});
}

Engine::Routine CharacterOutliner::Mirror(Engine::Handle<CharacterOutliner> self) {
    // The handle is resolved anew each frame, so the loop ends once the component is gone.
    while (CharacterOutliner* o = self.get()) {
        Engine::SpriteRenderer* outline = o->outlineRenderer.get();
        const Engine::SpriteRenderer* main = o->mainRenderer.get();
        if (outline && main && outline->enabled()) {
            outline->SetSprite(main->sprite());
            outline->SetFlipX(main->flipX());
            outline->SetFlipY(main->flipY());
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Abilities::Visuals
