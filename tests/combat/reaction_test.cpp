/*
 * Checks the data that turns two elements into a reaction: first the table and elements served by
 * Combat::Utils, then a table built from JSON text with faulty rows. The table is keyed by an
 * ordered pair, reactant before reagent, so swapping the two elements looks up a different
 * reaction. Effects are held through a base pointer and told apart with dynamic_cast, and the
 * growing fields are split further by their kind.
 */
#include "combat/reaction.h"

#include "combat/element.h"
#include "combat/erode_effect.h"
#include "combat/eruption_effect.h"
#include "combat/freeze_effect.h"
#include "combat/growing_field_effect.h"
#include "combat/ignis_effect.h"
#include "combat/landslide_effect.h"
#include "combat/quench_effect.h"
#include "combat/quicksand_effect.h"
#include "combat/utils.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace Duskreach::Combat {
namespace {

constexpr ElementType kElements[] = {ElementType::Ignis, ElementType::Aqua, ElementType::Terra, ElementType::Venti};

// Several reactions share GrowingFieldEffect, so the type alone does not tell them apart and the
// kind must match too. A null effect, or one of another type, makes the cast give null and the
// answer false.
bool IsField(const ReactionEffect* effect, GrowingFieldKind kind) {
    const auto* field = dynamic_cast<const GrowingFieldEffect*>(effect);
    return field && field->kind() == kind;
}

TEST(ReactionDataTest, TheTwelveOrderedPairsGiveTheTwelveReactionsEachWithItsOwnKind) {
    const ReactionTable& table = Combat::Utils::GetReactionsCombinations();
    EXPECT_EQ(table.size(), 12);
    // Four elements give 4 x 4 = 16 pairs. The 4 pairs of equal elements have no reaction, and the
    // other 12 must each add a new type here; a type used twice would leave the set short of 12.
    std::set<ReactionType> seen;
    for (ElementType a : kElements)
        for (ElementType b : kElements) {
            const Reaction* r = table.Get(a, b);
            if (a == b) {
                EXPECT_EQ(r, nullptr);
                continue;
            }
            // Ends the test on a missing reaction, because the lines below and the Venti and Terra
            // lookup after the loop read through the pointer unchecked.
            ASSERT_NE(r, nullptr);
            seen.insert(r->reactionType);
            const ReactionEffect* effect = r->reactionEffect.get();
            switch (r->reactionType) {
                case ReactionType::Vaporize:
                case ReactionType::Melt:
                    EXPECT_EQ(r->reactionDamage.damageType, DamageType::Reagent);
                    // These two reactions act by damage alone, so they carry no effect object.
                    EXPECT_EQ(effect, nullptr);
                    break;
                case ReactionType::Quench: EXPECT_TRUE(dynamic_cast<const QuenchEffect*>(effect)); break;
                case ReactionType::Ignite: EXPECT_TRUE(IsField(effect, GrowingFieldKind::Ignite)); break;
                case ReactionType::Eruption: EXPECT_TRUE(dynamic_cast<const EruptionEffect*>(effect)); break;
                case ReactionType::Freeze: EXPECT_TRUE(dynamic_cast<const FreezeEffect*>(effect)); break;
                case ReactionType::Landslide: EXPECT_TRUE(dynamic_cast<const LandslideEffect*>(effect)); break;
                case ReactionType::Blaze: EXPECT_TRUE(IsField(effect, GrowingFieldKind::Blaze)); break;
                case ReactionType::Gale: EXPECT_TRUE(IsField(effect, GrowingFieldKind::Gale)); break;
                case ReactionType::Sandstorm: EXPECT_TRUE(IsField(effect, GrowingFieldKind::Sandstorm)); break;
                case ReactionType::Quicksand: EXPECT_TRUE(dynamic_cast<const QuicksandEffect*>(effect)); break;
                case ReactionType::Erode: EXPECT_TRUE(dynamic_cast<const ErodeEffect*>(effect)); break;
                default: ADD_FAILURE() << "unexpected reaction " << static_cast<int>(r->reactionType);
            }
        }
    EXPECT_EQ(seen.size(), 12u);
    const auto* erode = dynamic_cast<const ErodeEffect*>(table.Get(ElementType::Venti, ElementType::Terra)->reactionEffect.get());
    ASSERT_NE(erode, nullptr);
    EXPECT_GT(erode->duration, 0.f);
    EXPECT_GT(erode->tickInterval, 0.f);
}

TEST(ReactionDataTest, EveryElementHasADurationAndAnEffect) {
    for (ElementType t : kElements) {
        const Element* e = Combat::Utils::GetElement(t);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->elementType, t);
        EXPECT_GT(e->elementDuration, 0.f);
        EXPECT_NE(e->elementEffect, nullptr);
    }
    const auto* ignis = dynamic_cast<const IgnisEffect*>(Combat::Utils::GetElement(ElementType::Ignis)->elementEffect.get());
    ASSERT_NE(ignis, nullptr);
    EXPECT_GT(ignis->burnDuration, 0.f);
}

TEST(ReactionDataTest, BrokenRowsAndUnknownKindsAreLoggedAndSkipped) {
    Testing::LogCapture logs;
    ElementCombinations combinations;
    ASSERT_TRUE(Engine::FromJsonText(R"({"combinations": [
        {"reactantType": 0, "reagentType": 0, "reaction": {"reactionType": 3}},
        {"reactantType": 1, "reagentType": 2, "reaction": null},
        {"reactantType": 2, "reagentType": 3, "reaction": {"reactionType": 8, "reactionEffect": {"kind": "Nope"}}}
    ]})", combinations));
    const ReactionTable table = combinations.BuildReactionTable();
    // Only the third row survives: the first pairs an element with itself and the second has a
    // null reaction. An unknown effect kind costs the third row its effect but not its reaction,
    // so the lookup still finds it.
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.Get(ElementType::Terra, ElementType::Venti)->reactionEffect, nullptr);
    EXPECT_EQ(logs.Count("names no reaction"), 2);
    EXPECT_TRUE(logs.Contains("Unknown reaction effect kind: Nope"));
}

}  // namespace
}  // namespace Duskreach::Combat
