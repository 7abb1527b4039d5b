#pragma once
// What the character selection reads and changes of the account and the Rozuvov balance. The
// account and the balance sit above the interface, so the game connects these when it starts;
// unconnected, no class is loaded and nothing is affordable.
#include <functional>
#include <memory>
#include <string>

namespace Duskreach::Player {
class CharacterDetailsSO;
}

namespace Duskreach::UI {

struct CharacterAccount {
    std::function<bool()> assetsLoaded;
    std::function<bool(const std::string& id)> isUnlocked;
    // None for an id whose class asset is not loaded.
    std::function<std::shared_ptr<const Player::CharacterDetailsSO>(const std::string& id)> getClass;
    // Adds the class to the unlocked set and announces it with OnCharacterUnlocked.
    std::function<void(const std::string& id)> unlock;
    std::function<bool(int amount)> canAfford;

    // The one the game connects.
    static CharacterAccount& Get() {
        static CharacterAccount account;
        return account;
    }

    bool AssetsLoaded() const { return assetsLoaded && assetsLoaded(); }
    bool IsUnlocked(const std::string& id) const { return isUnlocked && isUnlocked(id); }
    std::shared_ptr<const Player::CharacterDetailsSO> GetClass(const std::string& id) const {
        return getClass ? getClass(id) : nullptr;
    }
    bool CanAfford(int amount) const { return canAfford && canAfford(amount); }
};

}  // namespace Duskreach::UI
