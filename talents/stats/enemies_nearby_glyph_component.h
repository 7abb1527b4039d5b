#pragma once
// Boosts that follow the number of objects around the player on a layer mask, counted every
// detection tick.
#include "combat/stat_change.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "talents/talent_component.h"

#include <optional>
#include <vector>

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Glyphs::Effects {

class EnemiesNearbyGlyphComponent : public TalentComponent {
public:
    std::vector<Combat::StatBoost> statBoosts;
    int maxDetectionNumber = 0;
    float detectionRange = 0.f;
    float detectTickInterval = 0.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();

    int currentEnemiesInRange = 0;

    void ApplyTalentEffect(int level) override;
    // One count of the objects in range, with the boosts resized when it changed.
    void Detect();
    int countedObjects() const { return previous_; }

private:
    std::vector<Engine::Collider*> buffer_;
    std::vector<std::optional<Combat::StatChange>> added_;
    int previous_ = 0;
    Engine::RoutineHandle detection_;
};

}  // namespace Duskreach::Glyphs::Effects
