#pragma once
// The telegraph rig an enemy body carries ("AbilityIndicators"): one telegraph per targeting
// shape and the enemy's spell visuals. It answers the enemy's hub: a targeting step shows the
// telegraph of its shape at the enemy or at the aimed point, the end of the action or the
// enemy's death hides them all; an action switches its spell visuals on, its end off, and a
// spin turns the rig's rotating part.
#include "combat/enemy_action.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"

#include <vector>

namespace Duskreach::Combat {
class CombatEvents;
}
namespace Duskreach::Foundation {
struct SpinSettings;
}
namespace Duskreach::Enemies {
class AddTargetingEffect;
class EnemySpellVisualEffect;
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
    std::vector<Engine::Handle<EnemySpellVisualEffect>> spellVisualEffects;
    Engine::Vec3 targetDirection{1.f, 0.f, 0.f};

    void HideAll();
    void DisableSpellVisuals(EnemyAction action);
    void Dispose();

    // The standard rig under an enemy body: a circle for SelfAoe and LocationAoe, a ray, a cone
    // and a spread of rays, all hidden, and a rune ring for each of the four casts and a lunge
    // wedge for the charge, all off.
    static EnemyAbilityIndicatorManager& Build(Engine::Object& enemyRoot);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleTargetingEffect(AddTargetingEffect* effect);
    void HandleDestroy(Combat::CombatEvents* hub, bool, int);
    void HandleAction(EnemyAction action, Engine::Vec3 targetPos, bool allineate);
    void HandleSpin(const Foundation::SpinSettings& spin, EnemyAction action, float delay, bool alignAtStart);
    static Engine::Routine TurnNextFrame(Engine::Handle<EnemySpellVisualEffect> visual);
    static Engine::Routine SpinAfter(Engine::Handle<EnemyAbilityIndicatorManager> self, Foundation::SpinSettings spin,
                                     EnemyAction action, float delay);

    Engine::RoutineHandle spinRoutine_;
    Engine::Tween spinTween_;
};

}  // namespace Duskreach::Enemies::Telegraphs
