/*
 * Registers a sorting group with the RenderService while it is enabled, and skips leaving when the
 * service is no longer found.
 */
#include "engine/render/sorting_group.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_service.h"

namespace Duskreach::Engine {

void SortingGroup::OnEnable() { object().world().GetService<RenderService>().Register(*this); }

void SortingGroup::OnDisable() {
    if (RenderService* s = object().world().FindService<RenderService>()) s->Unregister(*this);
}

}  // namespace Duskreach::Engine
