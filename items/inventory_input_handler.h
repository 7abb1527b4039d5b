#pragma once
// The inventory's input in the run: in battle the item action buttons are hidden.
#include "engine/core/component.h"

namespace Duskreach::Items {

class InventoryInputHandler : public Engine::Component {
public:
    bool inBattle() const { return inBattle_; }
    void InBattle() { inBattle_ = true; }
    void OutOfBattle() { inBattle_ = false; }

private:
    bool inBattle_ = false;
};

}  // namespace Duskreach::Items
