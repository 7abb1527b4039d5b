#pragma once
// The cooldown rule of the skill book: how long a slot waits between casts. The designer's
// cooldown is shortened by the slot's upgrades (stored), by the slot's own modifier and by the
// character's cooldown reduction (the global factor) when a cast starts, never below the minimum.
namespace Duskreach::Player {

struct SkillCooldown {
    static constexpr float kMinimum = 0.5f;
    // The global factor never reaches 0: a cooldown reduction of 100 % or more leaves a sliver.
    static constexpr float kMinimumGlobalFactor = 0.001f;

    // The slot's stored cooldown: the designer's, less the upgrades' reduction (a fraction).
    static float Upgraded(float designerSeconds, float reduction);
    // The wait a cast starts: the stored cooldown less the slot modifier, times the global factor.
    static float Started(float storedSeconds, float slotModifier, float globalFactor);
    // The figure the slot shows for its current phase (no minimum: the raw number).
    static float Shown(float seconds, float slotModifier, float globalFactor);
    // The global factor from the character's cooldown reduction (a fraction).
    static float GlobalFactor(float cooldownReduction);
    // Runs a wait down by seconds; true once it is over.
    static bool RunDown(float& left, float seconds);
};

}  // namespace Duskreach::Player
