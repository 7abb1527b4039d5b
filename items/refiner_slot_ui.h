#pragma once
// The gear refiner's catalyst slot: one catalyst stack with its name and a quantity (the whole
// stack, what is left of it, or the count chosen). Choosing it raises OnGearCatalystSelected.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Items {

class GearCatalyst;

class RefinerSlotUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Text> quantityText;
    Engine::Handle<Engine::Image> frame;

    // None deactivates the slot.
    void Display(std::shared_ptr<GearCatalyst> catalyst);
    void Display(std::shared_ptr<GearCatalyst> catalyst, int quantity);
    void ModifyQuantity(int newQuantity);
    void SetRemainingQuantity(const std::string& itemId, int quantityStaged);
    // Empties the look; the catalyst stays held.
    void Clear();
    void Reset();
    void SelectCatalyst();
    const std::shared_ptr<GearCatalyst>& catalyst() const { return catalyst_; }
    std::string quantity() const;

private:
    void Show(const GearCatalyst& catalyst, int quantity);
    std::shared_ptr<GearCatalyst> catalyst_;
};

}  // namespace Duskreach::Items
