/*
 * Raises feedback events through GameStaticEvents and checks what FeedbackEffectsController does
 * to the camera shake, the vignette, the flash overlay and the haptic count. The controller looks
 * up a row of feedbackData by effect type and animates from it over world steps of 0.02 s, so the
 * frame counts follow from the row durations. A shake rises for its row's time and falls for the
 * same time again, while a damage flash splits its time between the two.
 */
#include "foundation/feedback/feedback_effects_controller.h"

#include "engine/platform/application.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using FX = FeedbackEffectType;
using Data = FeedbackEffectsController::FeedbackData;

class FeedbackEffectsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::Instance();
        camera = &world.CreateObject("Camera").AddComponent<Engine::FollowCamera>();
        Engine::Object& overlay = world.CreateObject("Flash");
        flash = &overlay.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
        // controller stays null until Instantiate runs this recipe, which also fills in the
        // references and rows before the first step.
        Engine::ObjectTemplate rig{"Rig", [&](Engine::Object& root) {
            controller = &root.AddComponent<FeedbackEffectsController>();
            controller->vCam = camera;
            controller->damageFlash = flash;
            // Haptic01 has no row here, which the missing-row check at the end of the haptic test
            // depends on.
            controller->feedbackData = {
                Data{FX::Normal, 0.2f, Engine::Ease::Linear, {0.2f, 0.2f, 0.2f, 1.f}, 0.f, 0.2f},
                Data{FX::CriticalHp, 0.2f, Engine::Ease::Linear, {0.8f, 0.f, 0.f, 1.f}, 0.45f, 0.5f},
                Data{FX::Shake01, 0.1f, Engine::Ease::Linear, {}, 1.f, 1.f},
                Data{FX::Shake03, 0.2f, Engine::Ease::Linear, {}, 3.f, 2.f},
                Data{FX::Shake05, 0.2f, Engine::Ease::Linear, {}, 9.f, 4.f},
                Data{FX::Shake05, 0.3f, Engine::Ease::Linear, {}, 5.f, 3.f},  // the later row counts
                Data{FX::DamageFlash, 0.2f, Engine::Ease::Linear, {}, 0.f, 0.f}};
        }};
        world.Instantiate(rig);
        world.Step(0.02f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    void Raise(FX type) { GameStaticEvents::InvokeFeedbackEffectActivatedEvent(type); }

    Engine::World world;
    Engine::FollowCamera* camera = nullptr;
    Engine::CanvasGroup* flash = nullptr;
    FeedbackEffectsController* controller = nullptr;
};

TEST_F(FeedbackEffectsControllerTest, AWeakerShakeNeverInterruptsAStrongerOne) {
    Raise(FX::Shake05);
    Frames(5);  // 0.1 s into the 0.3 s rise of the later Shake05 row
    EXPECT_EQ(controller->currentEffectType(), FX::Shake05);
    // Linear rise: 5 * 0.1 / 0.3 = 1.667. The earlier Shake05 row would give 9 * 0.1 / 0.2 = 4.5,
    // so this also shows which row is used.
    EXPECT_NEAR(camera->amplitudeGain(), 5.f / 3.f, 1e-3f);
    Raise(FX::Shake03);
    Frames(10);
    EXPECT_EQ(controller->currentEffectType(), FX::Shake05);
    EXPECT_NEAR(camera->amplitudeGain(), 5.f, 1e-3f) << "the Shake03 was ignored";
    // With 0.3 s up and 0.3 s down the shake ends at 0.6 s; 5 + 10 + 16 frames make 0.62 s.
    Frames(16);
    EXPECT_EQ(controller->currentEffectType(), FX::Normal);
    EXPECT_NEAR(camera->amplitudeGain(), 0.f, 1e-4f);

    Raise(FX::Shake03);
    Frames(2);
    Raise(FX::Shake05);
    EXPECT_EQ(controller->currentEffectType(), FX::Shake05) << "a stronger shake replaces a weaker one at once";
    // 0.8 s lets the 0.6 s shake run out, as the weaker Shake01 would be ignored while it is
    // active.
    Frames(40);
    Raise(FX::Shake01);
    EXPECT_EQ(controller->currentEffectType(), FX::Shake01);

    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ScreenShake, false);
    // Shake01 needs 0.1 s each way, so it is over after these 0.4 s and cannot be what the next
    // check reads.
    Frames(20);
    Raise(FX::Shake05);
    EXPECT_EQ(controller->currentEffectType(), FX::Normal) << "a shake that is switched off changes nothing";
}

TEST_F(FeedbackEffectsControllerTest, TheVignetteGoesBackToNormalOnlyFromACriticalState) {
    Engine::PostProcessVolume& v = *controller->volume();
    Raise(FX::Normal);
    Frames(20);
    EXPECT_FALSE(v.vignette.active);
    EXPECT_FLOAT_EQ(v.vignette.smoothness, Engine::Vignette{}.smoothness) << "intensity 0: nothing at all";

    Raise(FX::CriticalHp);
    Frames(12);
    EXPECT_TRUE(v.vignette.active);
    EXPECT_NEAR(v.vignette.intensity, 0.45f, 1e-4f);
    Raise(FX::Normal);
    // No frame has run since the event, so the colour is set in the call itself, while the
    // intensity and the colour's alpha fade to 0 over the row's 0.2 s.
    EXPECT_EQ(v.vignette.color, (Engine::Color{0.2f, 0.2f, 0.2f, 1.f})) << "the Normal row's colour at once";
    Frames(12);
    EXPECT_NEAR(v.vignette.intensity, 0.f, 1e-4f);
    EXPECT_NEAR(v.vignette.color.a, 0.f, 1e-4f);
    EXPECT_FALSE(v.vignette.active);
}

TEST_F(FeedbackEffectsControllerTest, ADamageFlashRisesForHalfItsTimeAndFallsForTheOtherHalf) {
    Raise(FX::DamageFlash);
    EXPECT_TRUE(flash->object().activeSelf());
    Frames(5);
    EXPECT_NEAR(flash->alpha, 1.f, 1e-4f);
    // The fall also takes 0.1 s, so 0.04 s of it leaves 1 - 0.4 = 0.6; the last 4 frames pass its
    // end and the overlay is switched off.
    Frames(2);
    EXPECT_NEAR(flash->alpha, 0.6f, 1e-3f);
    Frames(4);
    EXPECT_FALSE(flash->object().activeSelf());
    EXPECT_NEAR(flash->alpha, 0.f, 1e-4f);
}

TEST_F(FeedbackEffectsControllerTest, OwnHitsGiveAHapticImpulseExceptSkillDAndAMissingRowIsLogged) {
    // The count is static and may already be above 0 from other tests, so the checks compare with
    // its value here.
    const std::int64_t before = Engine::Application::hapticImpulses();
    Combat::DamageResult hit;
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                             Player::SkillAction::D);
    EXPECT_EQ(Engine::Application::hapticImpulses(), before);
    Testing::LogCapture log;
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                             Player::SkillAction::A);
    EXPECT_EQ(Engine::Application::hapticImpulses(), before + 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Haptic impulse"));
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::HapticFeedback, false);
    GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                             Player::SkillAction::NormalAttack);
    EXPECT_EQ(Engine::Application::hapticImpulses(), before + 1);

    Raise(FX::Haptic01);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "FeedbackData for Haptic01 not found"));
}

TEST_F(FeedbackEffectsControllerTest, SwitchedOffAndOnAgainItPlaysEachEffectOnce) {
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    // A subscription not removed on switching off would leave 2 handlers here and play an effect
    // twice.
    EXPECT_EQ(GameStaticEvents::OnFeedbackEffectActivated.size(), 1u);
    EXPECT_EQ(GameStaticEvents::OnEnemyDamaged.size(), 1u);
    GameStaticEvents::InvokeSettingsValueChangedEvent(SettingsType::Bloom, 3);
    EXPECT_FLOAT_EQ(controller->volume()->bloom.intensity, 3.f);
}

}  // namespace
}  // namespace Duskreach::Foundation
