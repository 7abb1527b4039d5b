#pragma once
// One boss bar at the top of the HUD: name, level, hit points and shield of one boss. It grows
// in over a second, fills over the next, then follows the boss's hits, heals and shield.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
struct DamageResult;
enum class HealType;
}  // namespace Duskreach::Combat
namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::UI {

class BossHealthBar : public Engine::Component {
public:
    static constexpr float kGrowSeconds = 1.f;
    static constexpr float kFillSeconds = 1.f;

    Engine::Handle<Engine::Image> hpBar;
    Engine::Handle<Engine::Image> shieldBar;
    Engine::Handle<Engine::Text> bossNameText;
    Engine::Handle<Engine::Text> bossLevelText;
    Engine::Handle<Enemies::Enemy> enemy;

    void InitializeBossBar(Enemies::Enemy& boss);
    bool isBossInitialized() const { return isBossInitialized_; }

protected:
    void OnDisable() override;
    void Tick() override;

private:
    void OnTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& damage);
    void OnHeal(float healthPercent, int currentHealth, int amount, Combat::HealType type);
    void OnShieldRaised(int shield);
    void OnShieldDamaged(int shield, int absorbed);
    void OnShieldFallen();
    void ShowHealth();
    void SetShield(int shield);

    bool isBossInitialized_ = false;
    // Seconds since the entrance began; past both steps the bar follows the boss.
    float elapsed_ = 0.f;
    bool entering_ = false;
    Engine::Connections handlers_;
};

}  // namespace Duskreach::UI
