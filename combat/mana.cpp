#include "combat/mana.h"

#include "engine/format.h"
#include "engine/object.h"
#include "player/character_events.h"

#include <algorithm>

namespace Duskreach::Combat {

void Mana::Report(int change, bool displayFeedback) const {
    if (Player::CharacterEvents* ce = characterEvents.get())
        ce->InvokeManaChangedEvent(currentMp_, change, GetManaPercentage(), displayFeedback);
}

bool Mana::ConsumeMana(int mpConsumed) {
    if (currentMp_ < mpConsumed || currentMp_ <= 0) return false;
    currentMp_ = std::max(currentMp_ - mpConsumed, 0);
    if (mpConsumed > 0) Report(-mpConsumed, true);
    return true;
}

void Mana::GainMana(int mpGained) {
    const int gain = Engine::RoundToInt(mpRecoverBoost_ * static_cast<float>(mpGained));
    currentMp_ = std::min(currentMp_ + gain, maxMp_);
    Report(gain, true);
}

void Mana::DrainMana(int mpDrained) {
    currentMp_ = std::max(currentMp_ - mpDrained, 0);
    Report(-mpDrained, false);
}

void Mana::SetCurrentMp(int mp) {
    currentMp_ = mp;
    Report(0, false);
}

void Mana::OnCreate() {
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
}

}  // namespace Duskreach::Combat
