#pragma once
// A timed area pulse on a hitbox of its own: for its duration, each window of tickInterval may
// give the hits one of its elements, picked uniformly, by chance.
#include "combat/damage_parameters.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <vector>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class DamageSource;
class Element;
class EntityStats;

class ReactionAoE : public Engine::Component {
public:
    // A tick interval that is not a positive time is logged and nothing starts.
    void InitializeReactionEffect(EntityStats* caster, ReactionType reactionType, float radius, float duration,
                                  float tickInterval, const DamageParameters& parameters, std::vector<const Element*> elements,
                                  float chanceToApply, const Foundation::SoundEffectSO* soundEffect);
    void AnimEvent_PlaySoundEffect();

private:
    static Engine::Routine Pulse(Engine::Handle<ReactionAoE> self);

    Engine::Handle<DamageSource> damageSource_;
    float duration_ = 0.f;
    float tickInterval_ = 1.f;
    float chanceToApply_ = 0.f;
    std::vector<const Element*> elements_;
    const Foundation::SoundEffectSO* soundEffect_ = nullptr;
};

}  // namespace Duskreach::Combat
