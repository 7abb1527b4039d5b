#pragma once
// Images a device can draw into and lay over the frame later: a cache for drawing that costs
// much and changes seldom (tile layers). Not every device has them: TargetsOf says.
#include "engine/render/graphics_device.h"

#include <cstdint>

namespace Duskreach::Engine {

// What a drawn target holds, found when it is finished: empty ones need no copy, opaque ones
// a plain copy instead of a blended one.
enum class TargetCover { Empty, Opaque, Mixed };

class RenderTargets {
public:
    virtual ~RenderTargets() = default;

    // A fully transparent image of the size; 0 when none can be made (the reason is logged once).
    virtual TextureId CreateTarget(IntSize size) = 0;
    // The triangles that follow are drawn into the target, unclipped, until FinishTarget; nothing
    // else is drawn meanwhile. Returns false (and draws into nothing) for an unknown target.
    virtual bool BeginTarget(TextureId target) = 0;
    // Back to the frame, with its clip and blend mode as they were.
    virtual TargetCover FinishTarget() = 0;
    // The target's pixels [0, size) placed with their top left at the window pixel (x, y),
    // blended unless the caller knows them opaque. False when the target is gone.
    virtual bool DrawTarget(TextureId target, int x, int y, bool opaque) = 0;
    virtual void ReleaseTarget(TextureId target) = 0;
    // False once a target is released, lost with the renderer, or dropped after going unused
    // for a while (the cache of a renderer that no longer draws frees itself that way).
    virtual bool HasTarget(TextureId target) const = 0;
    // Differs for every device and changes whenever the device's earlier targets are all gone.
    virtual std::uint64_t targetEpoch() const = 0;
};

// The device's targets; nullptr when it has none (headless and recording devices).
RenderTargets* TargetsOf(GraphicsDevice& device);

}  // namespace Duskreach::Engine
