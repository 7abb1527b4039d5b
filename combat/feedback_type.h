#pragma once
// The kind of a floating combat text; it selects the text's animation.
namespace Duskreach::Combat {

enum class FeedbackType : int {
    Physical = 0,
    Magic = 1,
    Reaction = 2,
    Reagent = 3,
    Poison = 4,
    Bleed = 5,
    Decay = 6,
    Heal = 7,
    Mana = 8,
    Sap = 9,
    PhysicalCrit = 10,
    MagicCrit = 11,
    ReactionCrit = 12,
    ReagentCrit = 13,
    Evade = 14,
    ReactionName = 15,
    Burn = 16,
    Generic = 17,
};

}  // namespace Duskreach::Combat
