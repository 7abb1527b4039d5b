#pragma once
// Announces a passive to the HUD rows and remembers it: the class passive runs with the
// character's set-up, before the run scene's HUD exists, so a row replays what came before it.
#include <functional>
#include <string>

namespace Duskreach::Passives {

class IPassiveDisplayable;
class PassiveAbility;

// blessing: the run's blessing row; otherwise the row of class passives and set effects.
void AnnouncePassive(IPassiveDisplayable* component, const PassiveAbility* passive, bool blessing);
void WithdrawPassive(const std::string& passiveName);
// Every remembered passive of that row whose component still lives, in announcement order.
void ReplayAnnouncedPassives(bool blessing, const std::function<void(IPassiveDisplayable*, const PassiveAbility*)>& show);

}  // namespace Duskreach::Passives
