// The shipped class passives: every class but the juggernaut names one, and each reads.
#include "passives/class_passive_library.h"

#include "engine/assets/assets.h"
#include "player/character_details_so.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// Loads each class's details asset by address, then loads the innate passive it names through
// ClassPassiveLibrary, so a wrong name in the data shows up here.
TEST(ClassPassiveLibraryTest, EveryClassButTheJuggernautPlaysWithItsInnatePassive) {
    ClassPassiveLibrary::Reset();
    const std::vector<std::pair<std::string, bool>> classes{
        {"Warrior", true}, {"Mage", true}, {"Ranger", true}, {"Paladin", true}, {"Berserker", true}, {"Juggernaut", false}};
    for (const auto& [address, hasPassive] : classes) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        ASSERT_NE(handle.result(), nullptr) << address;
        auto details = handle.result()->As<Player::CharacterDetailsSO>();
        ASSERT_NE(details, nullptr) << address;
        // The comparison works both ways: a name must be present where one is expected, and the
        // Juggernaut's must be empty.
        EXPECT_EQ(!details->characterInnatePassive.empty(), hasPassive) << address;
        if (hasPassive) {
            EXPECT_NE(ClassPassiveLibrary::Load(details->characterInnatePassive), nullptr) << address;
        }
    }
    // An unknown address gives null, which is what makes the non-null checks above meaningful.
    EXPECT_EQ(ClassPassiveLibrary::Load("ClassPassives/NoSuch"), nullptr);
}

}  // namespace
}  // namespace Duskreach::Passives
