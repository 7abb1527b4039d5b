#pragma once
// The enemy's reflection shield: while a shield raised by ApplyReflectionShieldEffect is up, a
// hit by the player sends back a share of its damage, deals the shield's own damage, applies
// its element and conditions to the attacker and plays its impact on them, each under its
// setting. Hits by anything not tagged "Player" are never reflected. A new raise restarts the
// full duration with the new settings.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Enemies {

class Enemy;
class ApplyReflectionShieldEffect;

class EnemyReflectionShield : public Engine::Component {
public:
    // Scene-wired: the shield's look, hidden whenever the shield is down.
    Engine::ObjectHandle visualEffect;

    bool IsReflectionShieldActive() const { return isReflectionShieldActive_; }
    // round(percent x damage / 100), ties to even.
    static int ReflectedAmount(float percent, int damage);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleActivated(ApplyReflectionShieldEffect* effect);
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result);
    void HandleDestroy();
    void Drop();
    static Engine::Routine Duration(Engine::Handle<EnemyReflectionShield> self, float seconds);

    Engine::Handle<Enemy> enemy_;
    const ApplyReflectionShieldEffect* settings_ = nullptr;
    bool isReflectionShieldActive_ = false;
    Engine::RoutineHandle duration_;
};

}  // namespace Duskreach::Enemies
