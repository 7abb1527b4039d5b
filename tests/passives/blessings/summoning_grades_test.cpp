// The shipped grades of the summoning blessings: eight of each, read as their own kind, each
// grade with a tooltip that names its numbers.
#include "passives/passive_library.h"

#include "passives/blessings/artemis_descent_passive.h"
#include "passives/blessings/elemental_spirit_passive.h"
#include "passives/blessings/ethereal_swords_passive.h"
#include "passives/blessings/pact_with_the_forest_passive.h"
#include "passives/blessings/thundershock_passive.h"
#include "passives/blessings/twilight_rift_passive.h"
#include "passives/blessings/wraith_blades_passive.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace Duskreach::Passives {
namespace {

// Walks the whole passive library once and picks out the seven summoning blessings by passiveName.
// For each one found it checks that the object has the matching class and that its description is
// fully resolved, and notes its grade. Only after the walk are the collected grades compared with
// 1 to 8, so the order in the library does not matter.
TEST(SummoningGradesTest, EachBlessingShipsGradesOneToEightOfItsOwnKind) {
    const std::map<std::string, std::function<bool(const PassiveAbility&)>> kinds = {
        {"ArtemisDescent", [](const PassiveAbility& p) { return dynamic_cast<const ArtemisDescentPassive*>(&p) != nullptr; }},
        {"EtherealSwords", [](const PassiveAbility& p) { return dynamic_cast<const EtherealSwordsPassive*>(&p) != nullptr; }},
        {"ElementalSpirit", [](const PassiveAbility& p) { return dynamic_cast<const ElementalSpiritPassive*>(&p) != nullptr; }},
        {"Thundershock", [](const PassiveAbility& p) { return dynamic_cast<const ThundershockPassive*>(&p) != nullptr; }},
        {"WraithBlades", [](const PassiveAbility& p) { return dynamic_cast<const WraithBladesPassive*>(&p) != nullptr; }},
        {"PactWithTheForest", [](const PassiveAbility& p) { return dynamic_cast<const PactWithTheForestPassive*>(&p) != nullptr; }},
        {"TwilightRift", [](const PassiveAbility& p) { return dynamic_cast<const TwilightRiftPassive*>(&p) != nullptr; }},
    };
    PassiveLibrary::Reset();
    std::map<std::string, std::set<int>> grades;
    for (const auto& passive : PassiveLibrary::All()) {
        auto kind = kinds.find(passive->passiveName);
        // Other blessings share the library and are passed over.
        if (kind == kinds.end()) continue;
        // The pointer form of dynamic_cast gives null for another class, so a grade with the right
        // name but the wrong type fails here.
        EXPECT_TRUE(kind->second(*passive)) << passive->passiveName << " " << passive->passiveGrade;
        grades[passive->passiveName].insert(passive->passiveGrade);
        const std::string text = passive->GetDescription();
        // A key still standing in the text means that its lookup found no entry.
        EXPECT_EQ(text.find("Descr_"), std::string::npos) << "a tooltip from the string table: " << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << "every argument filled: " << text;
    }
    // Goes by the expected names, not the collected ones: a blessing absent from the library gets
    // an empty set from operator[] and fails.
    for (const auto& [name, kind] : kinds) EXPECT_EQ(grades[name], (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << name;
}

}  // namespace
}  // namespace Duskreach::Passives
