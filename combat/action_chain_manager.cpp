/*
 * Keeps two independent chains, each a stack count with a countdown. Adding stacks caps the count,
 * refills that chain's countdown and then announces the new total. Tick drains the countdowns, and
 * a lapse goes through the reset methods, which announce 0.
 */
#include "combat/action_chain_manager.h"

#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;

// With the default 10 s, 4 stacks leave 9 s, and from 24 stacks on the 4 s floor holds.
float ActionChainManager::ReactionWindow() const {
    return std::max(reactionChainTimer - 0.25f * static_cast<float>(reactionChainStacks_), kMinReactionWindow);
}

void ActionChainManager::ActionChained(int stacksChained) {
    actionChainStacks_ = std::min(actionChainStacks_ + stacksChained, kMaxStacks);
    currentActionChainTimer_ = actionChainTimer;
    GameStaticEvents::InvokeActionChainedEvent(actionChainStacks_);
}

void ActionChainManager::ReactionChained(int stacksChained) {
    reactionChainStacks_ = std::min(reactionChainStacks_ + stacksChained, kMaxStacks);
    // The window is taken after the count has risen, so the new stack already shortens it.
    currentReactionChainTimer_ = ReactionWindow();
    GameStaticEvents::InvokeReactionChainedEvent(reactionChainStacks_);
}

void ActionChainManager::ReactionChainTimeUpdate() { currentReactionChainTimer_ = ReactionWindow(); }

void ActionChainManager::ResetActionChainStacks() {
    actionChainStacks_ = 0;
    GameStaticEvents::InvokeActionChainedEvent(0);
}

void ActionChainManager::ResetReactionChainStacks() {
    reactionChainStacks_ = 0;
    GameStaticEvents::InvokeReactionChainedEvent(0);
}

void ActionChainManager::Tick() {
    const float dt = Engine::Time::deltaTime();
    if (actionChainStacks_ > 0) {
        if (currentActionChainTimer_ > 0.f)
            currentActionChainTimer_ -= dt;
        else
            ResetActionChainStacks();
    }
    // Zero stacks skip the countdown, so the leftover timer of a reset chain is harmless.
    if (reactionChainStacks_ > 0) {
        if (currentReactionChainTimer_ > 0.f)
            currentReactionChainTimer_ -= dt;
        else
            ResetReactionChainStacks();
    }
}

}  // namespace Duskreach::Combat
