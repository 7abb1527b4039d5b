#pragma once
// The sword a gear set summons: a pooled blade that flies to an end point at a speed and cuts
// every enemy it passes with the caller's damage, plus the player's passive and skill damage,
// plus extraDmgPerMark for each mark the caller's table holds for that enemy. It deactivates on
// arrival. The caller takes it from the pool at its spawn point, summons it, then turns it along
// its flight and activates it; the mark table must outlive the flight (it is read at each hit).
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/tween.h"

#include <map>
#include <utility>

namespace Duskreach::Engine {
class SpriteRenderer;
}
namespace Duskreach::Combat {
class EnemyEntity;
class PlayerEntity;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Abilities::Projectiles {

class JudgementSword : public Engine::Component {
public:
    // Per marked enemy: its mark count and the mark's sprite.
    using MarkedEnemies = std::map<const Combat::EnemyEntity*, std::pair<int, Engine::Handle<Engine::SpriteRenderer>>>;

    void SummonJudgementSword(const Combat::DamageParameters& param, Engine::Vec3 endPoint, float speed,
                              const MarkedEnemies* markedEnemies, float extraDmgPerMark, const ImpactEffectSO* impactEffect);

    void OnTriggerEnter(Engine::Collider& other) override;

    bool flying() const { return swordMotionTween_.active(); }

protected:
    void OnDisable() override;

private:
    Engine::Handle<Combat::PlayerEntity> character_;
    const MarkedEnemies* markedEnemies_ = nullptr;
    Engine::Tween swordMotionTween_;
    Combat::DamageParameters param_;
    float extraDmgPerMark_ = 0.f;
    const ImpactEffectSO* impactEffect_ = nullptr;
};

}  // namespace Duskreach::Abilities::Projectiles
