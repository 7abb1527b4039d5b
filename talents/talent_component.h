#pragma once
// What every talent shares: the character it serves (found among its parents when it starts),
// the effect cooldown that blocks triggers while it runs, its subscriptions, and the visual
// objects it shows and hides. Subscriptions end when the object is destroyed, and also on
// disable for the talents built with stopsWhenDisabled. A second start restarts a talent: each
// start first drops the subscriptions of the one before, so nothing listens twice.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "talents/i_glyph_effect.h"

namespace Duskreach::Player {
class Character;
}
namespace Duskreach::Combat {
class CombatEvents;
}

namespace Duskreach::Glyphs::Effects {

class TalentComponent : public Engine::Component, public IGlyphEffect {
public:
    Engine::Handle<Player::Character> character;
    bool onCooldown = false;
    float cooldownTimer = 0.f;

    // The seconds left fall with scaled frame time; triggers are refused until they reach 0.
    // Bound, it ends with this component's object instead of running out regardless.
    void StartEffectCooldown(float seconds, bool bound = false);

protected:
    explicit TalentComponent(bool stopsWhenDisabled = false) : stopsWhenDisabled_(stopsWhenDisabled) {}
    // Caches the nearest character on this object or above; none when there is none.
    Player::Character* CacheCharacter();
    Combat::CombatEvents* CharacterHub() const;
    // Called by the effect cooldown when it ends, before the flag clears.
    virtual void OnCooldownEnded() {}
    virtual void Stop() { listening_.Clear(); }
    void OnDisable() override {
        if (stopsWhenDisabled_) Stop();
    }
    void OnDestroy() override { Stop(); }

    Engine::Connections listening_;

private:
    bool stopsWhenDisabled_;
};

// Shows or hides a visual object; nothing for none.
void ShowVisual(const Engine::ObjectHandle& visual, bool shown);
// Shows the visual, waits the seconds of game time, hides it; started on the scheduler.
void ShowVisualFor(const Engine::ObjectHandle& visual, float seconds);

// The fill of a cooldown display: 1 − seconds left ÷ the cooldown; full with no cooldown.
float CooldownFill(float secondsLeft, float cooldown);

}  // namespace Duskreach::Glyphs::Effects
