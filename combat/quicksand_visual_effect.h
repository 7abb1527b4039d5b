#pragma once
// A slowing zone: while another entity's collider is inside, its move speed is changed for a
// short while, renewed on every physics step; leaving it resets the speed. Without a caster it
// does nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class EntityStats;

class QuicksandVisualEffect : public Engine::Component {
public:
    float changeDuration = 0.5f;

    void InitializeQuicksandEffect(float duration, const Foundation::SoundEffectSO* soundEffect, EntityStats* caster,
                                   float changeAmount);

    void OnTriggerEnter(Engine::Collider& other) override { Slow(other); }
    void OnTriggerStay(Engine::Collider& other) override { Slow(other); }
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Slow(const Engine::Collider& other);
    bool Affects(const Engine::Collider& other) const;

    Engine::Handle<EntityStats> caster_;
    float changeAmount_ = 0.f;
};

}  // namespace Duskreach::Combat
