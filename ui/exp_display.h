#pragma once
// The experience globe with the level number: the globe fills with the experience gained
// towards the next level; the number follows the level-up events.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"

#include <string_view>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::UI {

class ExpDisplay : public Engine::Component {
public:
    static constexpr int kLastLevel = 98;

    Engine::Handle<Engine::Image> expGlobe;
    Engine::Handle<Engine::Text> levelTextTMP;
    int currentLevel = 1;

    // XP_LVLUP(level) less the player's experience, to the nearest (ties to even); 0 above 98.
    int GetMissingExpToLevelUp(int level) const;
    // The experience the level spans: XP_LVLUP(level) - XP_LVLUP(level - 1), or XP_LVLUP(1).
    int GetExpToNextLevel(int level) const;

    void CharacterEvents_OnExperienceGained(int);
    void CharacterEvents_OnLevelUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void Tick() override;

private:
    void Bind();
    float LevelUpExp(int level) const;
    void OnGameEventHandler(std::string_view message);

    Engine::Handle<Player::Character> character_;
    Engine::Connections subscriptions_;
};

}  // namespace Duskreach::UI
