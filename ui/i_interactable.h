#pragma once
// A town character or porter the player can interact with.
namespace Duskreach::UI {

class IInteractable {
public:
    virtual ~IInteractable() = default;
};

}  // namespace Duskreach::UI
