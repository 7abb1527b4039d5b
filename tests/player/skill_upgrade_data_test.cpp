// The designer data of skill upgrades: every class skill can draw a full offer and has a full
// set of modification cards, and the malus table answers every card.
#include "engine/assets/assets.h"
#include "player/character_skill_so.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Player {
namespace {

TEST(SkillUpgradeDataTest, EveryClassSkillMeetsTheOfferLimits) {
    auto malus = Engine::Assets::Load("Skills/UpgradeMalus").As<SkillUpgradeMalusSO>();
    ASSERT_NE(malus, nullptr);
    const auto addresses = Engine::Assets::AddressesOfType("CharacterSkillSO");
    ASSERT_FALSE(addresses.empty());
    for (const std::string& address : addresses) {
        auto skill = Engine::Assets::Load(address).As<CharacterSkillSO>();
        ASSERT_NE(skill, nullptr) << address;
        std::set<SkillUpgradeType> types;
        for (const auto& card : skill->skillUpgrades) {
            ASSERT_NE(card->rarity, Gear::Rarity::None) << address;
            types.insert(card->type);
            EXPECT_NE(malus->GetRandomMalus(card->rarity, card->type), nullptr) << address;
        }
        EXPECT_GE(types.size(), 3u) << address;
        ASSERT_EQ(skill->modificationChoices.size(), 5u) << address;
        std::set<std::string> ids;
        for (int phase = 0; phase < 5; ++phase) {
            const auto mods = skill->GetPhaseModifications(static_cast<ModificationPhase>(phase));
            EXPECT_GE(static_cast<int>(mods.size()), skill->modificationChoices[static_cast<std::size_t>(phase)]) << address << " " << phase;
            for (const SkillModificationSO* m : mods) EXPECT_TRUE(ids.insert(m->modificationID).second) << address;
        }
    }
}

}  // namespace
}  // namespace Duskreach::Player
