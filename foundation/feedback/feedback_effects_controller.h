#pragma once
// Screen feedback for what happens to the player: a vignette at critical health, when frozen and
// at death; a chromatic-aberration pulse on heavy hits; camera shakes in five strengths, where a
// weaker one never interrupts a stronger one; a full-screen flash on damage; a haptic impulse on
// the player's own hits; and the bloom strength from the settings. Anyone asks for an effect by
// raising GameStaticEvents::OnFeedbackEffectActivated. It sits on the camera rig, next to the
// post-processing volume.
#include "foundation/shared/damage_result.h"
#include "foundation/shared/reaction_type.h"
#include "engine/canvas/canvas.h"
#include "engine/core/component.h"
#include "engine/flow/ease.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/follow_camera.h"
#include "engine/render/post_process_volume.h"
#include "engine/flow/tween.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <map>
#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Foundation {

class FeedbackEffectsController : public Engine::Component {
public:
    struct FeedbackData {
        FeedbackEffectType type = FeedbackEffectType::None;
        float duration = 0.2f;
        Engine::Ease ease = Engine::Ease::OutQuad;
        Engine::Color color = Engine::Color::Black();
        float intensity = 0.f;
        float smoothness = 0.f;
    };

    Engine::Handle<Engine::FollowCamera> vCam;
    Engine::Handle<Engine::CanvasGroup> damageFlash;
    std::vector<FeedbackData> feedbackData;

    void OnFeedbackEffectActivatedEvent(FeedbackEffectType type);
    void PlayFeedbackEffect(const FeedbackData& data);
    void OnEnemyDamagedHandler(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& damage,
                               Combat::ReactionType reaction, Player::PassiveCategory passive,
                               Player::SkillAction action);
    void PlayHapticFeedback();
    void OnSettingsValueChangedEventHandler(SettingsType type, int value);

    FeedbackEffectType currentEffectType() const { return _currentEffectType; }
    Engine::PostProcessVolume* volume() const { return _volume.get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void ReturnToNormal(const FeedbackData& data);
    // Kills the running vignette tween and eases intensity and smoothness to the data's values.
    Engine::Sequence StartVignetteSequence(Engine::PostProcessVolume& v, const FeedbackData& data);
    void PlayCriticalHpEffect(const FeedbackData& data);
    void PlayVignetteEffect(const FeedbackData& data);
    void PlayChromaticAbbEffect(const FeedbackData& data);
    void PlayDamageFlashEffect(const FeedbackData& data);
    void ShakeCamera(const FeedbackData& data);

    std::map<FeedbackEffectType, FeedbackData> _feedbackDataDict;
    Engine::Handle<Engine::PostProcessVolume> _volume;
    Engine::Sequence _vignetteTween;
    Engine::Sequence _chromAbbTween;
    Engine::Sequence _cameraShakeTween;
    Engine::Sequence _damageFlashTween;
    FeedbackEffectType _currentEffectType = FeedbackEffectType::Normal;
    Engine::Color _normalColor{1.f, 1.f, 1.f, 0.f};
};

}  // namespace Duskreach::Foundation
