/*
 * Finds whether a device can also draw into images, by a runtime cast that gives nullptr when its
 * class does not derive from RenderTargets too.
 */
#include "engine/render/render_targets.h"

namespace Duskreach::Engine {

RenderTargets* TargetsOf(GraphicsDevice& device) { return dynamic_cast<RenderTargets*>(&device); }

}  // namespace Duskreach::Engine
