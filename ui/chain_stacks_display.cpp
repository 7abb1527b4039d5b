/*
 * Shows the count and the remaining time of one chain kind. Both chain events are subscribed and
 * each handler drops the kind this counter is not set to. OnChained stores the new count and
 * window, and Tick then runs down its own copy of the timer without asking the manager again.
 */
#include "ui/chain_stacks_display.h"

#include "combat/action_chain_manager.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"

#include <string>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

bool ChainStacksDisplay::shown() const {
    const Engine::Image* ring = circularProgressionBar.get();
    return ring && ring->object().activeSelf();
}

// The ring and the text are each switched only when their state differs, so Tick can call this
// every frame after the window has run out.
void ChainStacksDisplay::SetShown(bool shown) {
    if (Engine::Image* ring = circularProgressionBar.get(); ring && ring->object().activeSelf() != shown)
        ring->object().SetActive(shown);
    if (Engine::Text* text = chainStacksText.get(); text && text->object().activeSelf() != shown)
        text->object().SetActive(shown);
}

void ChainStacksDisplay::UpdateProgress(float currentProgress) {
    // With a window of 4 seconds and 1 left, the fill is 0.25. A window of 0 gives an empty ring
    // instead of a division by zero.
    if (Engine::Image* ring = circularProgressionBar.get())
        ring->SetFillAmount(maxValue_ > 0.f ? currentProgress / maxValue_ : 0.f);
}

void ChainStacksDisplay::OnChained(int stacks, float window) {
    (isActionChain ? actionChainStacks_ : reactionChainStacks_) = stacks;
    if (Engine::Text* text = chainStacksText.get()) text->SetText(std::to_string(stacks));
    // A count of zero means the chain broke: the counter hides at once, and Tick stays idle
    // because stacks() is now 0.
    if (stacks <= 0) {
        SetShown(false);
        return;
    }
    (isActionChain ? actionChainTimer_ : reactionChainTimer_) = window;
    // Each new link restarts the ring from full, measured against its own window, which may differ
    // from the last one.
    maxValue_ = window;
    UpdateProgress(window);
    SetShown(true);
}

void ChainStacksDisplay::StaticEventHandler_OnActionChained(int stacks) {
    if (!isActionChain) return;
    const auto* chains = Combat::ActionChainManager::Instance();
    // Without a manager the window is 0, so the counter shows an empty ring and the next Tick
    // hides it.
    OnChained(stacks, chains ? chains->GetCurrentActionChainTimer() : 0.f);
}

void ChainStacksDisplay::StaticEventHandler_OnReactionChained(int stacks) {
    if (isActionChain) return;
    const auto* chains = Combat::ActionChainManager::Instance();
    OnChained(stacks, chains ? chains->GetCurrentReactionChainTimer() : 0.f);
}

void ChainStacksDisplay::OnEnable() {
    Keep(GameStaticEvents::OnActionChained.Subscribe(this, &ChainStacksDisplay::StaticEventHandler_OnActionChained));
    Keep(GameStaticEvents::OnReactionChained.Subscribe(this, &ChainStacksDisplay::StaticEventHandler_OnReactionChained));
}

void ChainStacksDisplay::OnStart() { SetShown(false); }

void ChainStacksDisplay::Tick() {
    if (stacks() <= 0) return;
    float& left = isActionChain ? actionChainTimer_ : reactionChainTimer_;
    if (left > 0.f) {
        left -= Engine::Time::deltaTime();
        UpdateProgress(left);
    } else {
        // The stack count is kept when the time runs out; only the display goes, until the next
        // chain event.
        SetShown(false);
    }
}

}  // namespace Duskreach::UI
