/*
 * Drives a light's intensity from a routine that runs between enabling and disabling, with a
 * generator seeded from the object.
 */
#include "dungeon/scenery/light_flicker.h"

#include "dungeon/props/place_seed.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/light_2d.h"

namespace Duskreach::Dungeon {

void LightFlicker::OnEnable() {
    if (!light2D) light2D = object().GetComponent<Engine::Light2D>();
    // Seeding at each enable starts the flicker sequence over.
    random_.Seed(PlaceSeed(object()));
    lightFlickerHandle_.Kill();
    lightFlickerHandle_ = Engine::Routines::Start(*this, Flicker(this));
}

Engine::Routine LightFlicker::Flicker(Engine::Handle<LightFlicker> self) {
    if (!self->light2D) co_return;
    for (;;) {
        co_await Engine::WaitSeconds(self->random_.Range(self->lightFlickerTimeMin, self->lightFlickerTimeMax));
        // The component may have been destroyed during the wait, so the handle is tested before
        // its members are touched.
        if (!self) co_return;
        Engine::Light2D* light = self->light2D.get();
        if (!light) co_return;
        light->SetIntensity(self->random_.Range(self->lightIntensityMin, self->lightIntensityMax));
    }
}

}  // namespace Duskreach::Dungeon
