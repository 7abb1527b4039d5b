#pragma once
// One soul binder in the soul binder window's grid: its name, its rarity on the frame, a glow
// once it holds a soul-bound affix, and a mark while it is the chosen one.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <memory>

namespace Duskreach::Engine {
class Image;
class Text;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Items {

class SoulBinder;

class SoulbinderSlotUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> label;
    Engine::Handle<Engine::Image> frame;
    Engine::Handle<Engine::Object> selected;

    // None deactivates the slot.
    void DisplaySoulbinder(std::shared_ptr<SoulBinder> soulBinder);
    void SelectSoulbinder();
    void StaticEvents_OnSoulbinderSelected(Engine::Handle<SoulBinder> binder);
    const std::shared_ptr<SoulBinder>& soulBinder() const { return soulBinder_; }

protected:
    void OnEnable() override;

private:
    std::shared_ptr<SoulBinder> soulBinder_;
};

}  // namespace Duskreach::Items
