// The mage's arcane tempo and arcane marks.
#include "passives/class_passives/mage_passive_ability.h"

#include "../passive_rig.h"
#include "combat/character_events.h"
#include "passives/class_passives/arcane_marks_handler.h"
#include "passives/class_passives/arcane_tempo_handler.h"
#include "passives/enemy_copies.h"

#include <gtest/gtest.h>

namespace Duskreach::Passives {
namespace {

using Player::SkillAction;

// Gives the player the mage's passive and writes what it causes into one list in order of arrival:
// cooldown refunds, game events and the combat events of each spawned enemy. Enemies have to come
// from Spawned, which also gives them their own ArcaneMarksHandler and listens to their hub. A
// test hits such an enemy and compares the list, clearing it between steps. Mana is read directly,
// starting from 100 of 1000 so that a refund has room.
struct MageRig : Testing::PassiveRig {
    MagePassiveAbility asset;
    std::vector<std::string> sequence;
    Engine::Connection refunds, games;

    explicit MageRig(float mp = 2.5f) {
        asset.passiveName = "ArcaneTempo";
        asset.refundAmount = 0.5f;
        asset.refundMpAmount = mp;
        asset.damageParameters = {.damageType = Combat::DamageType::Magical, .baseDamage = 12, .multiplier = 1.f};
        asset.quickFlowCdReduction = 2.f;
        asset.ExecutePassiveAbility(*rig.object);
        rig.mana().SetMaxMp(1000);
        rig.mana().SetCurrentMp(100);
        // std::to_string writes six decimals, so the first three characters turn 0.5 into "0.5"
        // and 2 into "2.0".
        refunds = rig.events().OnCooldownsRefunded.Subscribe([this](float s, SkillAction a) {
            sequence.push_back((a == SkillAction::A ? "refundA " : a == SkillAction::C ? "refundC " : "refund? ") + std::to_string(s).substr(0, 3));
        });
        games = Foundation::GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view e) { sequence.emplace_back(e); });
    }
    Testing::EnemyStandIn& Spawned() {
        Testing::EnemyStandIn& enemy = Enemy({});
        rig.character->PassiveHandler()->SetPassiveTarget(enemy.object(), {0.f, 1.f, 0.f});
        // Enemy has just added this body, so the last one in the list is the new enemy's.
        auto* hub = bodies.back().events;
        conns.push_back(hub->OnCombatEvent.Subscribe([this](const std::string& e) { sequence.push_back(e); }));
        return enemy;
    }
    std::vector<Engine::Connection> conns;
};

TEST(MagePassiveTest, SkillAMarksTheBasicAttackRefundsAndTheLastComboHitDoesBothInThatOrder) {
    MageRig f;
    auto& enemy = f.Spawned();
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(f.sequence, std::vector<std::string>{"AddArcaneMark"});
    f.sequence.clear();
    f.PlayerHits(enemy, SkillAction::NormalAttack);
    EXPECT_EQ(f.sequence, std::vector<std::string>{"refundA 0.5"});
    EXPECT_EQ(f.rig.mana().GetCurrentMp(), 102) << "2.5 mana rounds to even: 2";
    f.sequence.clear();
    f.PlayerHits(enemy, SkillAction::LastComboAttack);
    ASSERT_GE(f.sequence.size(), 2u);
    // Only the first and last entries are fixed, which leaves room for other events between the
    // mark and the refund.
    EXPECT_EQ(f.sequence[0], "AddArcaneMark");
    EXPECT_EQ(f.sequence.back(), "refundA 0.5");
    f.sequence.clear();
    for (SkillAction a : {SkillAction::B, SkillAction::C, SkillAction::None}) f.PlayerHits(enemy, a);
    EXPECT_TRUE(f.sequence.empty());

    // One value cannot settle the rounding: 2.5 going to 2 also fits rounding halves down, but 3.5
    // going to 4 rules that out.
    MageRig g(3.5f);
    g.PlayerHits(g.Spawned(), SkillAction::NormalAttack);
    EXPECT_EQ(g.rig.mana().GetCurrentMp(), 104) << "3.5 rounds to 4";
}

TEST(MagePassiveTest, TheThirdMarkRaisesItsEventAtOnceAndHitsAFifthOfASecondLater) {
    MageRig f;
    Foundation::GameStaticEvents::InvokeGameEvent(ArcaneTempoHandler::glyphQuickFlow);
    Foundation::GameStaticEvents::InvokeGameEvent(ArcaneTempoHandler::glyphQuickFlow);
    auto& enemy = f.Spawned();
    f.PlayerHits(enemy, SkillAction::A);
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(EnemyCopy<ArcaneMarksHandler>(enemy.object())->marks(), 2);
    // Clears the first two marks and the game events above, so the counts below belong to the
    // third hit alone.
    f.sequence.clear();
    f.hits.clear();
    f.PlayerHits(enemy, SkillAction::A);
    EXPECT_EQ(EnemyCopy<ArcaneMarksHandler>(enemy.object())->marks(), 0) << "the count returns to 0 at once";
    EXPECT_EQ(std::count(f.sequence.begin(), f.sequence.end(), "TriggerArcaneMarks"), 1);
    // The glyph was raised twice; if it added up, this entry would read 4.0 or appear twice.
    EXPECT_EQ(std::count(f.sequence.begin(), f.sequence.end(), "refundC 2.0"), 1) << "a second quick flow changes nothing";
    const auto detonations = [&] {
        // The detonation carries no action, which tells it apart from the skill A hits.
        return std::count_if(f.hits.begin(), f.hits.end(), [](const Testing::StruckHit& h) { return h.action == SkillAction::None; });
    };
    EXPECT_EQ(detonations(), 0);
    // 0.25 seconds is just past the fifth of a second the detonation waits.
    f.rig.Seconds(0.25f);
    EXPECT_EQ(detonations(), 1);
    EXPECT_EQ(EnemyCopy<ArcaneMarksHandler>(enemy.object())->marks(), 0) << "the detonation adds no mark";
}

}  // namespace
}  // namespace Duskreach::Passives
