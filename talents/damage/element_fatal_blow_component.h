#pragma once
// An entity that dies carrying the element bursts: a pooled visual and a strike on the enemies
// around where it fell.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/physics/layer_mask.h"
#include "talents/shown_talent.h"

#include <string>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementFatalBlowComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    Combat::DamageParameters damageParameters;
    float effectRange = 0.f;
    float effectCooldown = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    // The pool key of the burst's visual.
    std::string effectPooledObject;
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleDestroyWithReactant(const Combat::Element* element, Combat::ElementHandler* handler);
};

}  // namespace Duskreach::Glyphs::Effects
