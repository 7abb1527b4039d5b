#pragma once
// A town character or porter the player can interact with.
#include <string>

namespace Duskreach::UI {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
    // What the interact button shows for it: its name in the town.
    virtual std::string GetInteractableSprite() const = 0;
};

}  // namespace Duskreach::UI
