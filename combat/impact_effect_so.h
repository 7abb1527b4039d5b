#pragma once
// A designer impact: which pooled visual a hit, landing or explosion shows, how large, in which
// colours, and its sound. PlayImpactVfx is the one way an impact is played.
#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/save/json.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Abilities {

class ImpactEffectSO {
public:
    bool hasImpactVfx = true;
    // Pool key of its visual, whose pooled component is an ImpactEffect.
    std::string impactVfxPoolKey;
    float sizeMin = 0.f;
    float sizeMax = 0.f;
    bool hasImpactSfx = false;
    std::optional<Foundation::SoundEffectSO> impactSoundEffect;
    bool changeModule = true;
    Engine::Color startColor{0.f, 0.f, 0.f, 0.f};
    bool changeGradient = false;
    Engine::Gradient gradient;

    // Shows the pooled visual at the position and plays the sound, unplaced; nothing of a flag
    // that is off, and no visual when the scene has no such pool.
    void PlayImpactVfx(Engine::Vec3 position) const;
};

void from_json(const Engine::Json& json, ImpactEffectSO& effect);

// The shared impact asset at an address (type "ImpactEffectSO"); none, logged, when missing.
std::shared_ptr<const ImpactEffectSO> LoadImpactEffect(std::string_view address);

}  // namespace Duskreach::Abilities
