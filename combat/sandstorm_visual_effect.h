#pragma once
// Keeps a sandstorm field on its target for its duration, then hides it. It stays where it was
// once the target is dead.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class ElementHandler;
class Health;

class SandstormVisualEffect : public Engine::Component {
public:
    void InitializeSandstormVisualEffect(ElementHandler* target, float duration, const Foundation::SoundEffectSO* soundEffect);

protected:
    void Tick() override;

private:
    Engine::Handle<ElementHandler> targetToFollow_;
    Engine::Handle<Health> targetHealth_;
};

}  // namespace Duskreach::Combat
