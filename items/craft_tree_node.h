#pragma once
// A node of a craft tree: one gear item placed on the tree. A tap selects it, unless the tree is
// being dragged or has just opened; a node of a blueprint recipe shows only its frame and stays
// unselectable until the blueprint is owned (read once, half a second after it first shows).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <functional>
#include <string>

namespace Duskreach::Engine {
class Image;
class RectTransform;
}  // namespace Duskreach::Engine

namespace Duskreach::Crafting {

class CraftTreeNode : public Engine::Component {
public:
    static constexpr float kAvoidTouchSeconds = 0.1f;
    static constexpr float kBlueprintCheckSeconds = 0.5f;
    // The item id of a selected node, to every node and the viewer.
    static inline Engine::Event<const std::string&> OnCraftNodeSelected;
    // Whether the account owns a blueprint; the inventories by default.
    static inline std::function<bool(const std::string&)> hasBlueprint;

    Engine::Handle<Engine::RectTransform> rect;
    Engine::Handle<Engine::Image> nodeIcon;
    Engine::Handle<Engine::Image> nodeFrame;
    Engine::ObjectHandle nodeSelected;
    std::string itemId;
    bool requiresBlueprint = false;
    std::string blueprintId;

    void SelectNode();
    bool IsNodeItem(const std::string& id) const { return itemId == id; }
    bool selectable() const { return selectable_; }
    bool dragging() const { return isDragging_; }

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    static Engine::Routine AvoidTouchOnEnable(Engine::Handle<CraftTreeNode> self);
    static Engine::Routine CheckBlueprint(Engine::Handle<CraftTreeNode> self);
    void SetSlot();

    bool isDragging_ = false;
    bool selectable_ = true;
    Engine::RoutineHandle avoid_;
};

}  // namespace Duskreach::Crafting
