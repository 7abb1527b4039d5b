#pragma once
// The account-level hub. Nothing raises it yet: unlocks are announced on
// GameStaticEvents::OnCharacterUnlocked.
#include "engine/core/event.h"

#include <string>

namespace Duskreach::Foundation {

class AccountStaticEvents {
public:
    AccountStaticEvents() = delete;

    static inline Engine::Event<const std::string&> OnCharacterUnlocked;
    static void InvokeCharacterUnlockedEvent(const std::string& characterID) { OnCharacterUnlocked.Invoke(characterID); }
};

}  // namespace Duskreach::Foundation
