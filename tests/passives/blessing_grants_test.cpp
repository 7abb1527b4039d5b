// What the reward cards may offer and grant: the next grade of a held blessing, grade 1 of a new
// one while a slot is free, nothing outside a run or past the top grade.
#include "passives/blessing_grants.h"

#include "passive_rig.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

// Collects every offered grade of one blessing, so a second grade offered at the same time would
// show. Empty means the blessing is not on offer.
std::vector<int> OfferedGrades(const std::string& name) {
    std::vector<int> grades;
    for (const auto& p : BlessingGrants::Offerable())
        if (p->passiveName == name) grades.push_back(p->passiveGrade);
    return grades;
}

// Looks the id up by name and grade in the library, which keeps generated or changed ids out of
// the tests.
std::string IdOf(const std::string& name, int grade) {
    for (const auto& p : PassiveLibrary::All())
        if (p->passiveName == name && p->passiveGrade == grade) return p->passiveID;
    return {};
}

TEST(BlessingGrantsTest, TheCardsOfferTheNextGradeAndGrantThroughTheRunsList) {
    Testing::LogCapture log;
    // Asked before the rig exists, when there is no player to receive anything.
    EXPECT_FALSE(BlessingGrants::GrantBlessing(IdOf("ChainQuake", 1))) << "no run, no grant";
    Testing::PassiveRig f;
    // With a single slot, the grants further down also show that raising a held blessing needs no
    // further slot.
    f.rig.details.maxAllowedExecutablePassives = 1;
    auto& manager = f.rig.object->AddComponent<PlayerPassivesManager>();
    f.rig.Frames(1);
    EXPECT_EQ(OfferedGrades("ChainQuake"), std::vector<int>{1});
    // Skipping a grade is refused, and the refusal leaves grade 1 available for the grant below.
    EXPECT_FALSE(BlessingGrants::GrantBlessing(IdOf("ChainQuake", 2))) << "an unheld blessing starts at grade 1";
    EXPECT_FALSE(BlessingGrants::GrantBlessing("no-such-id"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no-such-id"));
    EXPECT_TRUE(BlessingGrants::GrantBlessing(IdOf("ChainQuake", 1)));
    EXPECT_EQ(manager.CheckPassiveGrade(*PassiveLibrary::Find(IdOf("ChainQuake", 1))), 1);
    EXPECT_EQ(OfferedGrades("ChainQuake"), std::vector<int>{2});
    EXPECT_FALSE(BlessingGrants::GrantBlessing(IdOf("ChainQuake", 1))) << "a grade is taken once";
    // Each grant makes the next grade available, so the order from 2 to 8 matters. Grade 8 is the
    // last, after which nothing is offered.
    for (int g = 2; g <= 8; ++g) EXPECT_TRUE(BlessingGrants::GrantBlessing(IdOf("ChainQuake", g))) << g;
    EXPECT_TRUE(OfferedGrades("ChainQuake").empty()) << "never past the top grade";
}

}  // namespace
}  // namespace Duskreach::Passives
