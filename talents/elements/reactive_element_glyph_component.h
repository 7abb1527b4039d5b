#pragma once
// On a chance when the player is hit: everything with an element handler around is pushed away
// and, where it carries no element yet, given one.
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"
#include "talents/shown_talent.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class Element;
}

namespace Duskreach::Glyphs::Effects {

class ReactiveElementGlyphComponent : public ShownTalent {
public:
    const Combat::Element* elementToApply = nullptr;
    float activationChance = 0.f;
    float effectRange = 0.f;
    float effectCooldown = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    Engine::ObjectHandle visualEffect;
    const Foundation::SoundEffectSO* activationSound = nullptr;
    bool applyKnockback = false;
    float knockbackThrust = 0.f;
    float knockbackDuration = 0.f;

    ReactiveElementGlyphComponent() : ShownTalent(true) {}
    void ApplyTalentEffect(int level) override;
    float currentTimer() const { return cooldownTimer; }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void React();
};

}  // namespace Duskreach::Glyphs::Effects
