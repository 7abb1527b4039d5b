#pragma once
// A slot that shows one owned gear piece: its name, a level badge, a selection mark and an
// overlay once the piece stands at its level cap. Choosing it raises OnGearInstanceSelected.
// The refiner and the soul binder both list pieces with it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Engine {
class Image;
class Text;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Gear {
class GearInstance;
}

namespace Duskreach::Items {

class GearSlotUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Image> frame;
    Engine::Handle<Engine::Text> currentLevel;
    Engine::Handle<Engine::Object> selected;
    Engine::Handle<Engine::Object> overlay;

    void Display(const Gear::GearInstance& instance);
    void Clear();
    void OnClick();
    bool CompareId(const std::string& id) const { return !gearInstanceGuid_.empty() && gearInstanceGuid_ == id; }
    const std::string& gearInstanceGuid() const { return gearInstanceGuid_; }
    bool isSelected() const;
    bool atCap() const;

    void StaticEvents_OnGearInstanceSelected(Gear::GearInstance* instance, int index);
    void StaticEvents_OnGearLevelUp(const std::string& gearGuid, int level);

protected:
    void OnEnable() override;

private:
    void SetLevel(int shown, bool broken);
    std::string gearInstanceGuid_;
};

}  // namespace Duskreach::Items
