#pragma once
// The architect's figure: one object reused for every role. It takes the look of its role (and
// rarity, for the reward master), fades in, then bobs up and down; the final floors' architect
// also cycles its colours. Its trigger tells the architect when the player stands at it.
#include "dungeon/architect_settings.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
class SpriteRenderer;
class Collider;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

class ArchitectAvatar : public Engine::Component {
public:
    std::vector<ArchitectAvatarData> architectAvatarData;
    Engine::Handle<Engine::SpriteRenderer> architectSR;
    Engine::Handle<Engine::SpriteRenderer> glowSR;
    Engine::Handle<Engine::Collider> architectCollider;
    float yPosStart = 0.f;
    float yPosEnd = 0.25f;
    float bounceDuration = 0.8f;
    float fadeDuration = 0.5f;
    // The player's feet entered or left the trigger.
    std::function<void(bool inRange)> onPlayerInRange;

    void SetArchitectAvatar(ArchitectType type, Gear::Rarity rarity);
    // Fades out, then hides and calls back; the trigger is off at once.
    void ResetArchitectAvatar(std::function<void()> onComplete = {});
    // Hidden at once.
    void Hide();
    // 0 hidden .. 1 fully shown.
    float shown() const { return shown_; }
    bool fading() const { return fade_ != 0; }
    bool colourCycling() const { return cycling_; }
    ArchitectType type() const { return type_; }
    Gear::Rarity rarity() const { return rarity_; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Tick() override;

private:
    void ApplyAlpha();
    std::map<std::pair<ArchitectType, Gear::Rarity>, ArchitectAvatarData> dictionary_;
    ArchitectType type_ = ArchitectType::FloorArchitect;
    Gear::Rarity rarity_ = Gear::Rarity::None;
    Engine::Color robe_{}, glow_{};
    float shown_ = 0.f;
    int fade_ = 0;  // +1 in, -1 out
    bool bouncing_ = false, cycling_ = false;
    float bounceTime_ = 0.f;
    std::function<void()> onFadedOut_;
};

// The figure object under parent, hidden, with its look per role and rarity.
ArchitectAvatar& CreateArchitectAvatar(Engine::Object& parent, std::vector<ArchitectAvatarData> looks);

}  // namespace Duskreach::Dungeon
