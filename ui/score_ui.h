#pragma once
// The run's score and the multiplier the running chains put on the points scored: each action
// chain stack adds 8 %, each reaction chain stack 24 %, and the two factors multiply, as the
// run statistics apply them.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <string>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::UI {

class ScoreUI : public Engine::Component {
public:
    static constexpr float kActionStackBonus = 0.08f;
    static constexpr float kReactionStackBonus = 0.24f;

    Engine::Handle<Engine::Text> scoreTextTMP, multiplierTextTMP;
    float actionChainScoreBonus = 0.f;
    float reactionChainScoreBonus = 0.f;

    // "SCORE: 12,345" in the current language.
    static std::string ScoreText(std::int64_t score);
    // "x2.07" for the two bonuses.
    static std::string MultiplierText(float actionBonus, float reactionBonus);

protected:
    void OnEnable() override;

private:
    void ShowMultiplier();
};

}  // namespace Duskreach::UI
