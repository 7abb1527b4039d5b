#pragma once
// One step of an ability. StartEffect begins the step for one activation; the step calls
// finished once for each unit it counts in GetEffectCount, when that unit is done (at once for
// an instant step, possibly before StartEffect returns). Effects are designer assets shared by
// every ability that lists them, so nothing of one activation is kept on them.
#include "engine/core/inline_function.h"
#include "engine/save/json.h"

#include <memory>

namespace Duskreach::Abilities {
struct AbilityData;
}

namespace Duskreach::Abilities::AbilityEffects {

class IEffectCounter {
public:
    virtual ~IEffectCounter() = default;
    virtual int GetEffectCount() const = 0;
};

// Copied into every unit of an effect; small captures stay inline, so a fight does not allocate.
using EffectFinished = Engine::CopyableInlineFunction<void()>;

class AbilityEffect : public IEffectCounter {
public:
    virtual void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) = 0;
    int GetEffectCount() const override { return 1; }
    // Reads the designer fields of the effect's asset; a wrong field type throws.
    virtual void ReadFields(const Engine::Json& /*data*/) {}
};

}  // namespace Duskreach::Abilities::AbilityEffects
