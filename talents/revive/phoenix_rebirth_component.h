#pragma once
// A phoenix revive: for a while the player is out of control and cannot be hurt, healed by a
// share of its maximum health; at the end the enemies around are pushed away.
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "talents/talent_component.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Glyphs::Effects {

class PhoenixRebirthComponent : public TalentComponent {
public:
    Engine::ObjectHandle reviveEffectPrefab;
    float reviveEffectDuration = 0.f;
    float reviveHealthRegeneration = 0.f;
    float repelRadius = 0.f;
    float repelThrust = 0.f;
    float repelDuration = 0.f;
    Engine::LayerMask repelLayerMask = Engine::LayerMask::Everything();
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;
    const Foundation::SoundEffectSO* repelSoundEffect = nullptr;

    PhoenixRebirthComponent() : TalentComponent(true) {}
    void ApplyTalentEffect(int level) override;
    bool reviving() const { return reviveRoutine_.alive(); }

private:
    friend struct PhoenixRevive;
    void HandleRevived(int times, bool isPhoenixRebirth);
    void Repel();
    Engine::RoutineHandle reviveRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
