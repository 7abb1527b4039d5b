#pragma once
// Draws the small health bar over every enemy that shows one (shown once it is hurt or
// shielded): a dark trough, a fill that shrinks towards its left end, a pale shield strip that
// shrinks towards its right end and the level text above; a boss's bar is longer and red-gold.
// The look is made once per pooled body, the first frame its bar shows, and follows the bar.
#include "engine/core/component.h"

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::UI {

class EnemyHealthBars : public Engine::Component {
public:
    static constexpr const char* kBarName = "HealthBar";
    static constexpr const char* kFillName = "HealthBarFill";
    static constexpr const char* kShieldName = "HealthBarShield";
    static constexpr const char* kLevelName = "HealthBarLevel";
    static constexpr float kWidth = 0.9f;
    static constexpr float kBossWidth = 1.8f;

    // The enemy's bar object, dressed when its look is missing; none for a kind that shows no bar.
    static Engine::Object* BarOf(Enemies::Enemy& enemy);

protected:
    void LateTick() override;
};

}  // namespace Duskreach::UI
