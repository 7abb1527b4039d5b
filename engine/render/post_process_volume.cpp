/*
 * Puts an enabled volume on its world's RenderService list and takes it off again on disable.
 */
#include "engine/render/post_process_volume.h"

#include "engine/core/object.h"
#include "engine/render/render_service.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {

void PostProcessVolume::OnEnable() { object().world().GetService<RenderService>().Register(*this); }

void PostProcessVolume::OnDisable() {
    // Without a service there is no list to leave.
    if (RenderService* s = object().world().FindService<RenderService>()) s->Unregister(*this);
}

}  // namespace Duskreach::Engine
