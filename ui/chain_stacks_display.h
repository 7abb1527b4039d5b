#pragma once
// The HUD counter of one chain (action chains or, with isActionChain false, reaction chains):
// the stack count and a ring that drains with the chain manager's window. Hidden when the
// chain breaks or its window runs out.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class ChainStacksDisplay : public Engine::Component {
public:
    bool isActionChain = true;
    // The ring; its fill is the window left over the window's length.
    Engine::Handle<Engine::Image> circularProgressionBar;
    Engine::Handle<Engine::Text> chainStacksText;

    int stacks() const { return isActionChain ? actionChainStacks_ : reactionChainStacks_; }
    float timer() const { return isActionChain ? actionChainTimer_ : reactionChainTimer_; }
    bool shown() const;

    void StaticEventHandler_OnActionChained(int stacks);
    void StaticEventHandler_OnReactionChained(int stacks);
    void UpdateProgress(float currentProgress);

protected:
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    void OnChained(int stacks, float window);
    void SetShown(bool shown);
    int actionChainStacks_ = 0;
    int reactionChainStacks_ = 0;
    float actionChainTimer_ = 0.f;
    float reactionChainTimer_ = 0.f;
    float maxValue_ = 1.f;
};

}  // namespace Duskreach::UI
