#pragma once
// Spins its object with a spin setting while switched on (when canSpin), or at once through
// SetSpin, whatever canSpin says.
#include "engine/core/component.h"
#include "engine/flow/tween.h"
#include "foundation/shared/spin_settings.h"

namespace Duskreach::Foundation {

class SpinningObject : public Engine::Component {
public:
    bool canSpin = false;
    SpinSettings spinSettings;

    // Keeps the settings and starts a spin with them, leaving one already running alone.
    void SetSpin(const SpinSettings& settings);
    const Engine::Tween& tween() const { return _tween; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween _tween;
};

}  // namespace Duskreach::Foundation
