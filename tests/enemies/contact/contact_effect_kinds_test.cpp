// Every enemy move of the shipped data reads once the enemies have added their effect kinds.
#include "enemies/contact/contact_effect_kinds.h"

#include "abilities/ability_factory.h"
#include "enemies/contact/add_damage_zone_effect.h"
#include "enemies/effects/enemy_effect_kinds.h"
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

namespace Duskreach::Enemies::Contact {
namespace {

// The loop loads each ability labelled for enemies, so a new move with an unknown effect kind
// fails here under its own address. One move is then checked field by field, to show that values
// are read and not just accepted.
TEST(ContactEffectKindsTest, EveryEnemyMoveOfTheDataReadsWithTheEnemyKinds) {
    Effects::RegisterEnemyEffectKinds();
    int enemyMoves = 0;
    for (const std::string& address : Engine::Assets::AddressesOfType("Ability")) {
        const Engine::Asset* asset = Engine::Assets::Load(address).result();
        ASSERT_NE(asset, nullptr) << address;
        // Abilities without the label are skipped, as they are no concern of the enemy kinds.
        if (!asset->HasLabel("Enemies")) continue;
        ++enemyMoves;
        EXPECT_NE(Abilities::LoadAbility(address), nullptr) << address;
    }
    // Without this count the test would pass if the label or the asset type matched nothing.
    EXPECT_GT(enemyMoves, 0);
    std::shared_ptr<const Abilities::Ability> pools = Abilities::LoadAbility("Abilities/Enemies/EmberPools");
    ASSERT_NE(pools, nullptr);
    const auto* zones = dynamic_cast<const AddDamageZoneEffect*>(pools->GetAbilityEffects().back().get());
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->prefabKey, "DamageZones/EmberPool");
    EXPECT_EQ(zones->numberOfZones, 3);
    EXPECT_FLOAT_EQ(zones->startScale.x, 0.2f);
    ASSERT_TRUE(zones->soundEffect.has_value());
    EXPECT_EQ(zones->soundEffect->soundEffectClip, "Sfx/EmberHiss");
}

}  // namespace
}  // namespace Duskreach::Enemies::Contact
