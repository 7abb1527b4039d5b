#pragma once
// What one skill button shows of its slot: a dark sweep over the button for the remaining
// cooldown with the seconds left, the mana cost of the slot's current phase, the recast window
// while a recast is open, a dimmed button for a slot the class has no skill in, and the key or
// gamepad button that casts it, after the device the player used last.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/skill_action.h"

#include <string>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class SkillButtonDisplay : public Engine::Component {
public:
    Player::SkillAction slot = Player::SkillAction::A;
    Engine::Handle<Engine::Image> face;
    Engine::Handle<Engine::Image> cooldownFill;
    Engine::Handle<Engine::Image> recastRing;
    Engine::Handle<Engine::Text> cooldownText;
    Engine::Handle<Engine::Text> costText;
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::Text> keyText;

    // The cooldown text for a remaining time, with one decimal; shown only while cooling down.
    static std::string CooldownLabel(float seconds);
    // The control that casts the slot on the device used last; empty when it has none.
    std::string KeyLabel() const;

protected:
    void Tick() override;
};

}  // namespace Duskreach::UI
