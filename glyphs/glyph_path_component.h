#pragma once
// On the player character: one frame after it starts, and again one frame after the glyph tree
// screen closes, the unlocked glyph nodes of the current class are applied under its anchor.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace Duskreach::Glyphs {

class GlyphPathComponent : public Engine::Component {
public:
    // The child under which the listening effects make their objects.
    Engine::ObjectHandle glyphEffectsAnchor;

protected:
    void OnEnable() override;
    void OnDisable() override { listening_.Clear(); }
    void OnDestroy() override { listening_.Clear(); }
    void OnStart() override;

private:
    void ApplyNextFrame();
    Engine::Connections listening_;
};

}  // namespace Duskreach::Glyphs
