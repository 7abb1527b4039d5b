#pragma once
// The enemy jumps to a point (along the straight line, lifted by a height curve) or moves there
// at once. An instant move aims at the player (ahead by their last direction) or at the move's
// target point, stopping distanceToTarget short of it, or at a random spawn cell of the room.
// A jump whose landing point is blocked ends on the nearest suitable room point instead.
#include "abilities/ability_effect.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <utility>
#include <vector>

namespace Duskreach::Enemies::Effects {

// A height profile over 0..1 from (time, value) keys joined by straight lines; without keys a
// parabola that peaks at 1 halfway.
struct JumpCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

class AddJumpDislocateEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool moveToSpawnPosition = false;
    bool instantDislocation = false;
    bool retarget = true;
    bool predictPlayerPoisition = true;
    float distanceToTarget = 1.f;
    std::optional<Foundation::SoundEffectSO> dislocateSoundEffect;
    float dislocationTime = 0.f;
    JumpCurve jumpAnimCurve;
    float maxJumpHeight = 1.f;
    Engine::LayerMask jumpLayerMask = Engine::LayerMask::Nothing();

    // Where the jump puts the user after elapsed seconds.
    Engine::Vec3 JumpPosition(Engine::Vec3 start, Engine::Vec3 target, float elapsed) const;
    // aimed moved distanceToTarget back toward from (unless from stands on it).
    Engine::Vec3 StopShort(Engine::Vec3 from, Engine::Vec3 aimed) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
