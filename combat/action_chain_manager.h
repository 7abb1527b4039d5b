#pragma once
// The run scene's counter of the player's combos: each hit the player lands adds an action
// stack, each reaction it triggers a reaction stack (both capped at 99), and a chain lapses
// when no stack arrives in its window. The counts raise the player's damage and experience and
// are announced game-wide. The windows run on scaled frame time.
#include "foundation/shared/singleton.h"

namespace Duskreach::Combat {

struct ActionChainSettings {
    float actionChainTimer = 3.f;    // the full action window, seconds
    float reactionChainTimer = 10.f;  // the reaction window before it shortens, seconds
};

class ActionChainManager : public Foundation::Singleton<ActionChainManager> {
public:
    static constexpr int kMaxStacks = 99;
    static constexpr float kMinReactionWindow = 4.f;

    explicit ActionChainManager(ActionChainSettings settings = {})
        : actionChainTimer(settings.actionChainTimer), reactionChainTimer(settings.reactionChainTimer) {}

    float actionChainTimer;
    float reactionChainTimer;

    void ActionChained(int stacksChained);
    // The window shortens by 0.25 s per stack, never below 4 s.
    void ReactionChained(int stacksChained);
    void ReactionChainTimeUpdate();
    void ResetActionChainStacks();
    void ResetReactionChainStacks();

    float GetCurrentActionChainTimer() const { return currentActionChainTimer_; }
    float GetCurrentReactionChainTimer() const { return currentReactionChainTimer_; }
    int GetActionChainStacks() const { return actionChainStacks_; }
    int GetReactionChainStacks() const { return reactionChainStacks_; }
    float GetActionChainModifier() const { return 1.f + 0.01f * static_cast<float>(actionChainStacks_); }
    float GetReactionChainModifier() const { return 1.f + 0.025f * static_cast<float>(reactionChainStacks_); }
    float GetChainModifier() const { return GetActionChainModifier() * GetReactionChainModifier(); }

protected:
    // A chain whose timer had run out by the start of the frame lapses, once.
    void Tick() override;

private:
    float ReactionWindow() const;

    int actionChainStacks_ = 0;
    int reactionChainStacks_ = 0;
    float currentActionChainTimer_ = 0.f;
    float currentReactionChainTimer_ = 0.f;
};

}  // namespace Duskreach::Combat
