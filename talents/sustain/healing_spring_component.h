#pragma once
// Where an entity dies carrying the element, a spring that heals the player standing in it at
// once and every tick for a while.
#include "combat/element_type.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "talents/shown_talent.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class HealingSpringComponent : public ShownTalent {
public:
    static constexpr int kBufferSize = 16;

    Combat::ElementType elementType = Combat::ElementType::None;
    float baseHealAmount = 0.f;
    float percentageHeal = 0.f;
    float effectRadius = 0.f;
    float effectDuration = 0.f;
    float tickDuration = 0.f;
    float effectCooldown = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    // The spring's look, made new for each spring; none draws nothing.
    Engine::ObjectTemplate visualEffect;
    const Foundation::SoundEffectSO* healSoundEffect = nullptr;

    void ApplyTalentEffect(int level) override;
    float cooldownTimers() const { return cooldownTimer; }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleDestroyWithReactant(const Combat::Element* element, Combat::ElementHandler* handler);
};

}  // namespace Duskreach::Glyphs::Effects
