#pragma once
// The small health bar over every enemy that shows one, once it is hurt or shielded: a dark
// trough, a fill that shrinks towards its left end and a pale shield strip over it, hung under
// the enemy's status point; a boss's bar is longer and red-gold.
// The bars are made once per pooled body, the first frame it stands alive, and follow it.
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
    static constexpr float kWidth = 0.9f;
    static constexpr float kBossWidth = 1.8f;

    // The enemy's bar object, made when missing; none for a kind that shows no bar.
    static Engine::Object* BarOf(Enemies::Enemy& enemy);

protected:
    void LateTick() override;
};

}  // namespace Duskreach::UI
