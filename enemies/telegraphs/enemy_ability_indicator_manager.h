#pragma once
// The telegraph rig an enemy body carries ("AbilityIndicators"): one telegraph per targeting
// shape. It answers the enemy's hub: a targeting step shows the telegraph of its shape at the
// enemy or at the aimed point, the end of the action or the enemy's death hides them all.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <vector>

namespace Duskreach::Combat {
class CombatEvents;
}
namespace Duskreach::Enemies {
class AddTargetingEffect;
}

namespace Duskreach::Enemies::Telegraphs {

class EnemyAbilityIndicator;

class EnemyAbilityIndicatorManager : public Engine::Component {
public:
    static constexpr const char* kRigName = "AbilityIndicators";
    // The number of rays of the rig's spread telegraph.
    static constexpr int kSpreadRays = 7;

    Engine::Handle<Engine::Object> rotationTransform;
    std::vector<Engine::Handle<EnemyAbilityIndicator>> abilityIndicators;
    Engine::Vec3 targetDirection{1.f, 0.f, 0.f};

    void HideAll();
    void Dispose();

    // The standard rig under an enemy body: a circle for SelfAoe and LocationAoe, a ray, a cone
    // and a spread of rays, all hidden.
    static EnemyAbilityIndicatorManager& Build(Engine::Object& enemyRoot);

protected:
    void OnEnable() override;

private:
    void HandleTargetingEffect(AddTargetingEffect* effect);
    void HandleDestroy(Combat::CombatEvents* hub, bool, int);
};

}  // namespace Duskreach::Enemies::Telegraphs
