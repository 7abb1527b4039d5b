#include "combat/utils.h"

#include "combat/element.h"
#include "combat/reaction.h"
#include "engine/core/data_folder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

// Elements and reactions are read from the shared resource set of the data folder in use; a run
// on another folder must not keep the tables of the first one read.
TEST(UtilsCombatTest, ElementsAndReactionsFollowTheDataFolder) {
    const Element* ignis = Utils::GetElement(ElementType::Ignis);
    ASSERT_NE(ignis, nullptr);
    ASSERT_NE(Utils::GetReactionsCombinations().Get(ElementType::Ignis, ElementType::Venti), nullptr);

    Testing::TempFolder empty;
    {
        Testing::LogCapture logs;
        Engine::DataFolder::Set(empty.path());
        EXPECT_EQ(Utils::GetElement(ElementType::Ignis), nullptr);
        EXPECT_EQ(Utils::GetReactionsCombinations().Get(ElementType::Ignis, ElementType::Venti), nullptr);
    }
    Engine::DataFolder::Set({});
    const Element* again = Utils::GetElement(ElementType::Ignis);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(Utils::GetReactionsCombinations().Get(ElementType::Ignis, ElementType::Venti), nullptr);
    EXPECT_EQ(ignis->elementType, ElementType::Ignis) << "an element handed out earlier stays readable";
}

}  // namespace
}  // namespace Duskreach::Combat
