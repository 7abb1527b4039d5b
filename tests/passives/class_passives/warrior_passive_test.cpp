// The warrior's brave marks: marking, the cap, the detonation and its upgrades.
#include "passives/class_passives/warrior_passive_ability.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "passives/class_passives/brave_marks_applier.h"
#include "passives/class_passives/brave_marks_handler.h"
#include "passives/enemy_copies.h"
#include "player/i_passive_handler.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::PassiveCategory;
using Player::SkillAction;

// Runs the passive from an asset filled in by hand, so the tests need no data files. The
// PassiveRig base is built first, which is why the constructor can already execute the asset on
// the player object and then look for the applier beneath it.
struct WarriorRig : Testing::PassiveRig {
    WarriorPassiveAbility asset;
    BraveMarksApplier* applier = nullptr;

    WarriorRig() {
        asset.passiveName = "BraveMarks";
        asset.damageParameters = {.damageType = Combat::DamageType::Physical, .baseDamage = 10, .multiplier = 1.f};
        asset.markDuration = 3.f;
        // One detonation hit lands per period: four marks give hits at about 0, 0.2, 0.4 and 0.6
        // seconds.
        asset.damageTickPeriod = 0.2f;
        asset.damageBonusPerMark = 10.f;
        asset.applier.cooldownRefund = 0.5f;
        asset.applier.lifeStealPercentage = 50.f;
        asset.ExecutePassiveAbility(*rig.object);
        applier = rig.object->GetComponentInChildren<BraveMarksApplier>();
    }
    // What a spawn does: the character's handler puts its copy on the enemy.
    Testing::EnemyStandIn& Spawned(Engine::Vec3 at = {}) {
        Testing::EnemyStandIn& enemy = Enemy(at);
        rig.character->PassiveHandler()->SetPassiveTarget(enemy.object(), {});
        return enemy;
    }
    // Reads the count through the enemy's own handler copy and does not check the pointer, so it
    // is meant for enemies that came through Spawned.
    int Marks(const Combat::EnemyEntity& enemy) const { return EnemyCopy<BraveMarksHandler>(enemy.object())->GetMarksApplied(); }
};

TEST(WarriorPassiveTest, QualifyingHitsMarkUpToFiveAndOnlyPlayerHitsCount) {
    WarriorRig f;
    ASSERT_NE(f.applier, nullptr);
    auto& enemy = f.Spawned();
    for (SkillAction action : {SkillAction::C, SkillAction::D, SkillAction::NormalAttack, SkillAction::None}) f.PlayerHits(enemy, action);
    EXPECT_EQ(f.Marks(enemy), 0);
    // The sixth qualifying hit is the one that tests the cap; five alone would read 5 with or
    // without it.
    for (SkillAction action : {SkillAction::A, SkillAction::B, SkillAction::LastComboAttack, SkillAction::A, SkillAction::A, SkillAction::B})
        f.PlayerHits(enemy, action);
    EXPECT_EQ(f.Marks(enemy), 5) << "six qualifying hits, five marks";

    auto& other = f.Spawned();
    // Source and target are both the enemy's own stats, so the player is not the source. The
    // action passed below is one that does mark, which leaves the source as the only reason for
    // the count to stay 0.
    Combat::DamageResult fromElsewhere(other.entityStats.get(), other.entityStats.get(), 5, Combat::DamageType::Physical, false, false, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, fromElsewhere, Combat::ReactionType::None, PassiveCategory::None, SkillAction::A);
    EXPECT_EQ(f.Marks(other), 0) << "a hit not cast by the player marks nothing";

    // Waits past the 3 second markDuration with some margin for frame steps.
    f.rig.Seconds(3.6f);
    EXPECT_EQ(f.Marks(enemy), 0) << "marks expire together after their duration";
}

TEST(WarriorPassiveTest, SkillCDetonatesEveryMarkIntoRisingHitsWithTheirUpgrades) {
    WarriorRig f;
    auto& enemy = f.Spawned();
    std::vector<float> refunds;
    auto refundsSeen = f.rig.events().OnCooldownsRefunded.Subscribe([&](float s, SkillAction) { refunds.push_back(s); });
    std::vector<PassiveCategory> lifeSteal;
    auto stealSeen = f.rig.hub().OnLifeSteal.Subscribe([&](int, float, PassiveCategory c) { lifeSteal.push_back(c); });
    // The refund upgrade stacks. Raised twice with a cooldownRefund of 0.5, it makes each
    // detonation hit report 2 * 0.5 = 1 second, which is the value expected four times below. Had
    // the differently spelled name further down counted too, that value would be 1.5.
    Foundation::GameStaticEvents::InvokeGameEvent(BraveMarksApplier::braveMarksModCdRefund);
    Foundation::GameStaticEvents::InvokeGameEvent(BraveMarksApplier::braveMarksModCdRefund);
    Foundation::GameStaticEvents::InvokeGameEvent(BraveMarksApplier::braveMarksModLifeSteal);
    Foundation::GameStaticEvents::InvokeGameEvent("braveMarks_mod_cdrefund");  // names compare exactly

    for (int i = 0; i < 4; ++i) f.PlayerHits(enemy, SkillAction::A);
    // Drops the four marking hits, leaving the record to hold just the skill C hit and what it
    // sets off.
    f.hits.clear();
    f.PlayerHits(enemy, SkillAction::C);
    EXPECT_EQ(f.Marks(enemy), 0) << "the marks read 0 at once";
    // Detonation hits are told from the skill hit by their action, None instead of C. The pointers
    // lead into f.hits, which may reallocate when another hit is recorded, so the list is built
    // anew for each check and not kept across frames.
    auto detonations = [&] {
        std::vector<const Testing::StruckHit*> out;
        for (const auto& h : f.hits)
            if (h.action == SkillAction::None) out.push_back(&h);
        return out;
    };
    EXPECT_EQ(detonations().size(), 1u) << "the first hit lands in the same frame";
    // The three remaining hits need about 0.6 seconds at the 0.2 second period.
    f.rig.Seconds(0.7f);
    ASSERT_EQ(detonations().size(), 4u);
    for (const auto* hit : detonations()) {
        EXPECT_EQ(hit->category, PassiveCategory::None);
        EXPECT_EQ(hit->enemy, &enemy);
    }
    // The damageBonusPerMark of 10 is a percentage that grows with the hit's position: the third
    // hit gets 10 * 3 / 100 = 0.3.
    for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(f.applier->HandleDetonationParameters(k).instanceDamageBonus, 0.1f * k);
    EXPECT_EQ(refunds, std::vector<float>(4, 1.f)) << "two refund upgrades refund twice per hit";
    // The life steal is reported under the warrior's category although the hits themselves carry
    // None.
    EXPECT_EQ(lifeSteal, std::vector<PassiveCategory>(4, PassiveCategory::WarriorPassive));
    EXPECT_EQ(f.Marks(enemy), 0) << "detonation hits never mark";

    // f.hits is not cleared here, so the earlier four detonations must still be the whole count
    // afterwards.
    f.PlayerHits(f.Spawned(), SkillAction::C);
    f.rig.Seconds(0.5f);
    EXPECT_EQ(detonations().size(), 4u) << "an unmarked enemy takes nothing extra";
}

TEST(WarriorPassiveTest, ASpawnGetsOneHandlerCopyThatStartsOver) {
    WarriorRig f;
    auto& enemy = f.Spawned();
    f.PlayerHits(enemy, SkillAction::A);
    // Targets the same enemy again while it still holds a mark. The count of 0 below shows that
    // the mark did not carry over, and the frame in between comes before the copies are counted.
    f.rig.character->PassiveHandler()->SetPassiveTarget(enemy.object(), {});
    f.rig.Frames(1);
    EXPECT_EQ(enemy.object().GetComponentsInChildren<BraveMarksHandler>().size(), 1u);
    EXPECT_EQ(f.Marks(enemy), 0);

    // A pooled body back for a new life keeps its copy, which starts over as a fresh one would.
    f.PlayerHits(enemy, SkillAction::A);
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(f.Marks(enemy), 2) << "the old copy hears nothing more";
    // Remembered by address, so the later comparison tells a reused copy from a new one that
    // merely looks the same.
    const BraveMarksHandler* kept = EnemyCopy<BraveMarksHandler>(enemy.object());
    // Switching the object off and on again plays the enemy's return to the pool and its next
    // life; the two marks from before must not survive it.
    enemy.object().SetActive(false);
    enemy.object().SetActive(true);
    f.rig.character->PassiveHandler()->SetPassiveTarget(enemy.object(), {});
    f.rig.Frames(1);
    EXPECT_EQ(EnemyCopy<BraveMarksHandler>(enemy.object()), kept);
    EXPECT_EQ(enemy.object().GetComponentsInChildren<BraveMarksHandler>().size(), 1u);
    EXPECT_EQ(f.Marks(enemy), 0);
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(f.Marks(enemy), 1) << "each mark heard once";
    // Expiry is checked again after the reuse, because a kept copy has to time its new marks just
    // as in its first life.
    f.rig.Seconds(3.6f);
    EXPECT_EQ(f.Marks(enemy), 0) << "and its marks still expire";
}

}  // namespace
}  // namespace Duskreach::Passives
