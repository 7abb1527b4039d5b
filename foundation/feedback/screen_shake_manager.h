#pragma once
// A plain screen shake: one camera impulse with its source's own settings, for whatever wants a
// shake without the feedback controller's ranks. One per scene.
#include "engine/core/handle.h"
#include "foundation/shared/singleton.h"

namespace Duskreach::Engine {
class ImpulseSource;
}

namespace Duskreach::Foundation {

class ScreenShakeManager : public Singleton<ScreenShakeManager> {
public:
    // The source on the manager's own object, taken when it is created.
    Engine::Handle<Engine::ImpulseSource> impulseSource;

    // Nothing without a source.
    void ShakeScreen();

protected:
    void OnCreate() override;
};

}  // namespace Duskreach::Foundation
