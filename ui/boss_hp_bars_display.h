#pragma once
// The boss bars at the top of the HUD: every top-tier boss that spawns takes the next free bar;
// a cleared boss room hides them all. Bosses beyond the bars get none.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::UI {

class BossHealthBar;

class BossHPBarsDisplay : public Engine::Component {
public:
    std::vector<Engine::Handle<BossHealthBar>> bossHPBars;

    int bossIndex() const { return bossIndex_; }
    void StaticEvents_OnBossSpawned(Engine::Handle<Enemies::Enemy> enemy);
    void StaticEvents_OnBossCleared();

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    int bossIndex_ = 0;
};

}  // namespace Duskreach::UI
