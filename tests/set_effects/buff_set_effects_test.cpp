// Moon Veil, Radiant Grace and Ocean Heart: when they buff, what they add and take back, and
// their gates.
#include "set_effects/moon_veil.h"
#include "set_effects/ocean_heart.h"
#include "set_effects/radiant_grace.h"

#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/reaction.h"
#include "set_effect_rig.h"

#include <gtest/gtest.h>

namespace Duskreach::SetEffects {
namespace {

using Combat::Stats;

// The buff lasts half a second, shorter than the waits between two triggers in these tests. A
// raised ATK therefore comes from the trigger just fired and not from an earlier one.
Combat::BuffParameters AtkBuff() {
    Combat::BuffParameters b;
    b.hasBuffEffect = true;
    b.statBoosts = {{Stats::ATK, 25.f}};
    b.buffDuration = 0.5f;
    return b;
}

// Compares with the ATK the test read before the first trigger. The small margin keeps rounding
// from counting as a buff.
bool Buffed(Testing::SetEffectRig& f, float atk) { return f.playerStats()->StatValue(Stats::ATK) > atk + 1e-3f; }

// Follows the veil through its whole cycle: a quiet count of 5 s, the speed while veiled, the
// break into the buff and a new count. The waits are cumulative, so changing one of them shifts
// the checks after it.
TEST(BuffSetEffectsTest, MoonVeilAddsItsSpeedOnceAfterAQuietStretchAndBreaksIntoTheBuffOnAHitOrAChain) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    f.rig.character->health->SetMaxHealth(100000);
    f.rig.character->health->SetHealth(100000);
    std::vector<float> speed;
    // Keeps each signed change in order instead of a sum. A second grant would show as another
    // 0.5, and the speed taken back as -0.5.
    Engine::Connection c = f.rig.hub().OnPermanentStatAdded.Subscribe([&](Stats s, float v) {
        if (s == Stats::MOVE_SPEED) speed.push_back(v);
    });
    GearSetMoonVeil asset;
    asset.outOfCombatTimer = 5.f;
    asset.outOfCombatMoveSpeed = 0.5f;
    asset.combatBuffs = AtkBuff();
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* veil = f.rig.object->GetComponentInChildren<GearMoonVeilComponent>();
    ASSERT_NE(veil, nullptr);
    const float atk = f.playerStats()->StatValue(Stats::ATK);
    const float moveSpeed = f.playerStats()->StatValue(Stats::MOVE_SPEED);
    // Sends a hit of 1 damage through the player's Health, so the effect hears of it the way it
    // would in a fight. The large HP pool keeps these hits from mattering otherwise.
    auto hit = [&] {
        Combat::DamageResult result(enemy.entityStats.get(), f.playerStats(), 1, Combat::DamageType::Physical, false, false, false);
        f.rig.character->health->TakeDamage(result);
    };

    // 4.9 s is just short of the 5 s timer and the next 0.2 s passes it. The 3 s after that would
    // reveal a bonus that is granted again while the veil is up.
    f.rig.Seconds(4.9f);
    EXPECT_TRUE(speed.empty());
    f.rig.Seconds(0.2f);
    f.rig.Seconds(3.f);
    EXPECT_EQ(speed, (std::vector<float>{0.5f})) << "added once";
    EXPECT_GT(f.playerStats()->StatValue(Stats::MOVE_SPEED), moveSpeed);
    // An argument of 0 reports that the chain was reset. The calls further down pass 4 and 5,
    // which count as actions.
    Foundation::GameStaticEvents::InvokeActionChainedEvent(0);
    EXPECT_TRUE(veil->veiled()) << "a chain reset is no action";
    hit();
    EXPECT_FALSE(veil->veiled());
    EXPECT_TRUE(Buffed(f, atk));
    EXPECT_EQ(speed, (std::vector<float>{0.5f, -0.5f}));
    EXPECT_NEAR(f.playerStats()->StatValue(Stats::MOVE_SPEED), moveSpeed, 1e-4f);
    EXPECT_NEAR(veil->GetPassiveDisplayable(), 5.f, 1e-3f) << "a new count";

    // The buff has run out by now and the count stands at about 2 s. The next hit sets it back to
    // 5 s without touching the speed, as no veil is up.
    f.rig.Seconds(3.f);
    EXPECT_FALSE(Buffed(f, atk));
    hit();
    EXPECT_FALSE(Buffed(f, atk)) << "a hit while counting gives no buff";
    EXPECT_EQ(speed.size(), 2u);
    // These 3 s leave about 2 s on the count. The chained action must not restart it, so 2.1 s
    // later, 5.1 s after the hit, the veil is up. Had the action restarted the count, about 2.9 s
    // would remain.
    f.rig.Seconds(3.f);
    Foundation::GameStaticEvents::InvokeActionChainedEvent(4);
    f.rig.Seconds(2.1f);
    EXPECT_TRUE(veil->veiled()) << "only hits restart the count";
    Foundation::GameStaticEvents::InvokeActionChainedEvent(5);
    EXPECT_FALSE(veil->veiled());
    EXPECT_TRUE(Buffed(f, atk)) << "a chained action breaks the veil too";
    EXPECT_EQ(speed, (std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f}));

    // Brings the veil up once more, so that the removal finds a speed bonus still to be taken
    // back.
    f.rig.Seconds(5.1f);
    ASSERT_TRUE(veil->veiled());
    veil->RemoveEffect();
    f.rig.Frames(1);
    EXPECT_NEAR(f.playerStats()->StatValue(Stats::MOVE_SPEED), moveSpeed, 1e-4f) << "a gear change takes the speed back";
}

// The effect listens to executed abilities and answers one of them, skill C. The buff is shorter
// than the rest of 4 s, which lets the test tell a refused trigger from a buff still running.
TEST(BuffSetEffectsTest, RadiantGraceBuffsOnlyOnSkillCsExecutionThenRests) {
    Testing::SetEffectRig f;
    f.Enemy({});
    GearSetRadiantGrace asset;
    asset.cooldownTime = 4.f;
    asset.onUltBuffs = AtkBuff();
    asset.ExecutePassiveAbility(*f.rig.object);
    auto* grace = f.rig.object->GetComponentInChildren<GearRadiantGraceComponent>();
    ASSERT_NE(grace, nullptr);
    const float atk = f.playerStats()->StatValue(Stats::ATK);
    using Player::SkillAction;
    for (const SkillAction skill : {SkillAction::A, SkillAction::B, SkillAction::D, SkillAction::NormalAttack, SkillAction::Dodge}) {
        Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(skill);
        EXPECT_FALSE(Buffed(f, atk)) << static_cast<int>(skill);
    }
    // Still 0, so the other actions have not started the cooldown either.
    EXPECT_EQ(grace->GetPassiveDisplayablePercent(), 0.f);
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(SkillAction::C);
    EXPECT_TRUE(Buffed(f, atk));
    // One second of the four has passed, which gives 0.25: the value grows with the time rested.
    // The half-second buff is over as well, so the next check can see whether C was refused.
    f.rig.Seconds(1.f);
    EXPECT_NEAR(grace->GetPassiveDisplayablePercent(), 0.25f, 0.02f);
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(SkillAction::C);
    EXPECT_FALSE(Buffed(f, atk)) << "resting";
    // 4.1 s after the first C. The refused C at 1 s must not have restarted the rest, or 0.9 s of
    // it would remain and the buff would fail to come.
    f.rig.Seconds(3.1f);
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(SkillAction::C);
    EXPECT_TRUE(Buffed(f, atk));
}

// Healing and buffing answer the same reaction but rest on separate cooldowns. The two
// configurations swap 2 s and 5 s, so a gate shared by both or read from the wrong field fails in
// at least one of them.
TEST(BuffSetEffectsTest, OceanHeartHealsByThePlayersMaximaAndBuffsBehindGatesOfTheirOwn) {
    struct Config {
        float recover, buff;
        // At 0 s, 2.1 s and 5.2 s: healed, buffed.
        bool healed[3], buffed[3];
    };
    // With a recovery gate of 2 s and a buff gate of 5 s, the reaction at 2.1 s heals without a
    // buff, and at 5.2 s both are open. With the values swapped, 2.1 s gives a buff without a
    // heal.
    for (const Config& cfg : {Config{2.f, 5.f, {true, true, true}, {true, false, true}}, Config{5.f, 2.f, {true, false, true}, {true, true, true}}}) {
        Testing::SetEffectRig f;
        auto& enemy = f.Enemy({1.f, 0.f, 0.f});
        Combat::Health& health = *f.rig.character->health;
        Combat::Mana& mana = *f.rig.character->mana;
        // The pools follow the stats (a buff sets them again), so the stats carry the mana.
        f.playerTable = Testing::MakeLevelTable({{Stats::HP, {1000}}, {Stats::ATK, {200}}, {Stats::MP, {200}}, {Stats::XP_LVLUP, {100}}});
        f.playerStats()->InitializeEntityStats(&f.playerTable, 1);
        f.rig.Frames(5);
        // Both pools start low enough to take three recoveries in full: HP goes from 100 to 400 of
        // 1000 at most, mana from 0 to 75 of 200. A recovery cut off at the maximum would spoil
        // the sums.
        health.SetCurrentHp(100);
        mana.SetCurrentMp(0);
        GearSetOceanHeart asset;
        asset.reactionTypes = {Combat::ReactionType::Quench};
        asset.hpToRecover = 10.f;
        asset.mpToRecover = 12.5f;  // 25 of 200
        asset.recoverCooldown = cfg.recover;
        asset.buffCooldown = cfg.buff;
        asset.buffParameters = AtkBuff();
        asset.ExecutePassiveAbility(*f.rig.object);
        auto* ocean = f.rig.object->GetComponentInChildren<GearOceanHeartComponent>();
        ASSERT_NE(ocean, nullptr);
        const float atk = f.playerStats()->StatValue(Stats::ATK);
        Combat::Reaction listed, other;
        listed.reactionType = Combat::ReactionType::Quench;
        other.reactionType = Combat::ReactionType::Ignite;

        // Neither reaction may act, nor close a gate: the loop's first reaction comes at 0 s and
        // must still heal and buff.
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&other, f.playerStats(), enemy.entityStats.get());
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&listed, enemy.entityStats.get(), enemy.entityStats.get());
        EXPECT_EQ(health.GetCurrentHp(), 100) << "unlisted, or not the player's";
        EXPECT_FALSE(Buffed(f, atk));
        int hp = 100, mp = 0;
        float at = 0.f;
        const float times[] = {0.f, 2.1f, 5.2f};
        for (int i = 0; i < 3; ++i) {
            // The times count from the start, so each pass waits for the difference: 0, 2.1 and
            // 3.1 s.
            f.rig.Seconds(times[i] - at);
            at = times[i];
            Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&listed, f.playerStats(), enemy.entityStats.get());
            // 10 % of the 1000 maximum HP is 100, and 12.5 % of the 200 maximum mana is 25.
            if (cfg.healed[i]) hp += 100, mp += 25;
            EXPECT_EQ(health.GetCurrentHp(), hp) << cfg.recover << " at " << at;
            EXPECT_EQ(mana.GetCurrentMp(), mp) << cfg.recover << " at " << at;
            EXPECT_EQ(Buffed(f, atk), cfg.buffed[i]) << cfg.recover << " at " << at;
        }
        // The counters add up what was restored, HP first and mana second: 300 and 75 with the
        // short recovery gate, 200 and 50 with the long one.
        EXPECT_EQ(ocean->GetPassiveData(), (Gear::GearSetCounters{hp - 100, mp, 0, 0}));
    }
}

// An empty list means no reaction at all, not any reaction. HP is put at 100 so that a single
// wrong heal would show at the end.
TEST(BuffSetEffectsTest, OceanHeartWithAnEmptyListNeverActs) {
    Testing::SetEffectRig f;
    auto& enemy = f.Enemy({1.f, 0.f, 0.f});
    f.rig.character->health->SetHealth(1000);
    f.rig.character->health->SetCurrentHp(100);
    GearSetOceanHeart asset;
    asset.hpToRecover = 50.f;
    asset.ExecutePassiveAbility(*f.rig.object);
    Combat::Reaction reaction;
    // Tries the reaction types by number up to and including None. A type declared after None
    // would not be reached.
    for (int type = 0; type <= static_cast<int>(Combat::ReactionType::None); ++type) {
        reaction.reactionType = static_cast<Combat::ReactionType>(type);
        Foundation::GameStaticEvents::InvokeReactionTriggeredEvent(&reaction, f.playerStats(), enemy.entityStats.get());
    }
    EXPECT_EQ(f.rig.character->health->GetCurrentHp(), 100);
}

}  // namespace
}  // namespace Duskreach::SetEffects
