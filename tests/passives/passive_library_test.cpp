// The passive assets of the data folder, as the restore finds them.
#include "passives/passive_library.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Duskreach::Passives {
namespace {

TEST(PassiveLibraryTest, EveryGradeHasItsOwnIdAndGradesRunFromOne) {
    PassiveLibrary::Reset();
    const auto& all = PassiveLibrary::All();
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(all.empty());
    std::set<std::string> ids;
    std::map<std::string, std::set<int>> grades;
    for (const auto& passive : all) {
        // The insert reports false for an id already in the set, so two assets sharing an id fail
        // here.
        EXPECT_TRUE(ids.insert(passive->passiveID).second) << passive->passiveName;
        grades[passive->passiveName].insert(passive->passiveGrade);
        EXPECT_EQ(PassiveLibrary::Find(passive->passiveID), passive);
    }
    // The set is ordered, so its first element is the lowest grade held under that name.
    for (const auto& [name, held] : grades) EXPECT_EQ(*held.begin(), 1) << name;
    EXPECT_EQ(PassiveLibrary::Find("no-such-id"), nullptr);
}

}  // namespace
}  // namespace Duskreach::Passives
